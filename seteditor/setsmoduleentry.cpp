// The own-sets module's one entry: import, export and the set editor, handed to the game when it
// first needs one of them.
#include "seteditor/seteditor.h"
#include "sets/setsmodule.h"

#include <QObject>

class OwnSetsTools final : public QObject, public OwnSetsModule {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.twindle.OwnSets/1")
    Q_INTERFACES(OwnSetsModule)
public:
    QString Export(const QString& folderPath, const QString& archivePath) override {
        return ExportOwnSet(folderPath, archivePath);
    }
    ImportResult Import(const QString& archivePath, const QString& root) override { return ImportOwnSet(archivePath, root); }
    OwnSetEditor* MakeEditor(const QString& root, const QString& folder, QWidget* parent) override {
        return new SetEditor(root, folder, parent);
    }
};

#include "setsmoduleentry.moc"
