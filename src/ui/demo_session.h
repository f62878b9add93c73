#pragma once
// The unattended demo: a scripted session through the real window, as a person would use it. It starts
// a 1200 x 628 project from the gallery, puts a wallpaper and a brand design on it (on a first start the
// first-use tour comes up with the wallpaper: it is pictured and skipped), moves the brand design, opens the
// background panel and the menu, types a headline, looks at the layers panel, saves with "Next" and comes
// back to the gallery (where the swipe hint then runs once and is pictured), saving a screenshot at every
// stop. Each step waits for what the screen shows, never for a fixed time
// alone, so a slow machine only takes longer.
#include <QObject>
#include <QPointF>
#include <QString>
#include <QTimer>

#include <filesystem>
#include <functional>
#include <vector>

class QQuickItem;
class QQuickWindow;

namespace plakio::ui {

class Application;
class TourBridge;

class DemoSession : public QObject {
    Q_OBJECT

  public:
    DemoSession(Application& app, std::filesystem::path directory, std::function<void(int)> done,
                QObject* parent = nullptr);

    void start();

  private:
    struct Step {
        QString what;
        std::function<bool()> ready;
        std::function<void()> act;
        // Waited after `ready` holds, for animations that have no end to wait for.
        int settleMilliseconds = 0;
    };

    void buildScript();
    void addSharingSteps();
    void swipeRightOnFirstProject();
    void poll();
    void finish(int status);

    QQuickWindow* window() const;
    QQuickItem* item(const QString& name) const;
    QObject* catalogue() const;
    QObject* editorPage() const;
    TourBridge* tour() const;
    void screenshot(const QString& name);
    void click(const QString& name);
    void clickAt(QPointF at);
    void drag(QPointF from, QPointF by);

    Application& app_;
    std::filesystem::path directory_;
    std::function<void(int)> done_;
    std::vector<Step> steps_;
    std::size_t next_ = 0;
    int waited_ = 0;
    int failures_ = 0;
    // The app said "Printing Unavailable": the session goes on without a printed page.
    bool printUnavailable_ = false;
    bool settling_ = false;
    // Whether the first-use tips are due in this run (the data has never seen an editor).
    bool tipsDue_ = false;
    QTimer timer_;
};

} // namespace plakio::ui
