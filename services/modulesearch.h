#pragma once

#include <QLibrary>
#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>

class QPluginLoader;

// Where the game looks for one of its modules (the sound output, the game's own voice, the Progress
// window, the own-sets tools), all in the same order. cmake/modules.cmake writes each module's.
struct ModulePlaces {
    const char* Variable;     // an environment variable that, when set, names the only file tried
    const char* File;         // the module's file name
    const char* FromProgram;  // where an install puts it, relative to the program's folder
    const char* Built;        // where the build made it
    const char* Installed;    // where an install puts it under the configured prefix
};

// The files to try, in order: beside the program, the install folder seen from the program, the
// build tree, the configured install folder; each once. The build tree comes before the configured
// install folder, so that a build never runs an older installed module.
QStringList ModuleCandidates(const ModulePlaces& places, const QString& programFolder);

// A module as this process loaded it: its file, its loader, kept to the end of the process (and
// reachable, for the leak checker), and the object it made; none when no candidate could be used.
struct LoadedModule {
    QString path;
    QPluginLoader* loader = nullptr;
    QObject* instance = nullptr;
};

// Loads the first of candidates that is a file and a module of the game whose interface id is
// interfaceId (its name and version), with hints. A file that is not such a module, a module of
// another kind or version among them, is refused before any of its code runs, and told to
// cannotUse, when given, with the reason.
LoadedModule LoadFirstModule(const QStringList& candidates, const char* interfaceId, QLibrary::LoadHints hints = {},
                             const std::function<void(const QString& path, const QString& why)>& cannotUse = {});

// The same, typed: the module's interface, declared with Q_DECLARE_INTERFACE. Keep it for the
// whole process, as it keeps the loader reachable.
template <class Interface>
struct TypedModule {
    QString path;
    Interface* plugin = nullptr;
    QPluginLoader* loader = nullptr;
};

template <class Interface>
TypedModule<Interface> LoadFirstModuleOf(const QStringList& candidates, QLibrary::LoadHints hints = {},
                                         const std::function<void(const QString& path, const QString& why)>& cannotUse = {}) {
    const LoadedModule module = LoadFirstModule(candidates, qobject_interface_iid<Interface*>(), hints, cannotUse);
    Interface* typed = qobject_cast<Interface*>(module.instance);
    return typed ? TypedModule<Interface>{module.path, typed, module.loader} : TypedModule<Interface>{};
}
