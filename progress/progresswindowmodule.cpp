// The Progress window as a module of its own: the program loads it, and Qt Charts with it, when
// Game > Progress... is first chosen, so that start-up maps none of the charts' libraries.
#include "progress/progresswindow.h"

class ProgressWindowMaker final : public QObject, public ProgressWindowModule {
    Q_OBJECT
    Q_PLUGIN_METADATA(IID "org.twindle.ProgressWindow/3")
    Q_INTERFACES(ProgressWindowModule)
public:
    ProgressView* MakeWindow(ProgressSource* source, QWidget* parent) override {
        return new ProgressWindow(std::unique_ptr<ProgressSource>(source), parent);
    }
};

#include "progresswindowmodule.moc"
