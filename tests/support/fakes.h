#pragma once
// Doubles of the platform pieces for window tests: a browser that records what
// it is asked and keeps a simple history, message boxes that answer from a
// script, a keystroke that only counts.
#include <QList>
#include <QStringList>
#include <QTemporaryDir>
#include <memory>
#include <optional>

#include "app/vtpro3.h"
#include "controls.h"
#include "core/settingkeys.h"
#include "platform/platform.h"

class RecordingBrowser : public WebBrowser {
    Q_OBJECT
public:
    using WebBrowser::WebBrowser;

    // "Navigate <address>" (typed text as completed), "GoBack", "GoForward",
    // "Refresh", "Stop", "SetFocus"
    QStringList calls;
    QStringList pages;  // the history: only addresses that were opened
    int current = -1;
    bool isSilent = false;

    // Refuses what the real browser refuses, by the same rule.
    bool Navigate(const QString &address) override;
    bool GoBack() override;
    bool GoForward() override;
    void Refresh() override { calls << QStringLiteral("Refresh"); }
    void Stop() override { calls << QStringLiteral("Stop"); }
    QString LocationURL() const override { return current >= 0 ? pages[current] : QString(); }
    void setSilent(bool s) override { isSilent = s; }
    bool silent() const override { return isSilent; }
    void SetFocus() override;

    QStringList navigations() const;  // the addresses of the Navigate calls, in order, refused ones too

    // Drives the browser's events as the engine would.
    void hover(const QString &text) { emit StatusTextChange(text); }
    void finishLoad() {
        emit DownloadBegin();
        emit DownloadComplete();
    }
};

class ScriptedBoxes : public MessageBoxes {
public:
    struct Shown {
        QString caption, text;
        Buttons buttons;
        Icon icon;
        bool defaultYes;
    };
    QList<Shown> shown;
    QList<Answer> answers;         // taken in order; Yes / Ok when empty
    std::function<void()> onShow;  // called as each box shows

    Answer show(QWidget *, const QString &caption, const QString &text, Buttons buttons, Icon icon,
                bool defaultYes) override;
};

// The page's own questions, answered from a script and recorded.
class ScriptedPageDialogs : public PageDialogs {
public:
    struct Shown {
        QString kind;  // "alert", "confirm", "prompt" or "resend"
        QString caption, text;
        bool offeredStop = false;  // the box carried "Don't let this page ask again"
    };
    QList<Shown> shown;
    QList<bool> confirmAnswers;                   // taken in order; OK when empty
    QList<std::optional<QString>> promptAnswers;  // nullopt is Cancel; the suggested text when empty
    QList<bool> stopTicks;                        // the check box, taken in order by boxes that offer it
    QList<bool> resendAnswers;                    // taken in order; No when empty

    void alert(QWidget *, const QString &caption, const QString &text, bool *stopAsking) override;
    bool confirm(QWidget *, const QString &caption, const QString &text, bool *stopAsking) override;
    bool prompt(QWidget *, const QString &caption, const QString &text, const QString &suggested,
                QString *answer, bool *stopAsking) override;
    bool resend(QWidget *, const QString &caption) override;

private:
    void record(const QString &kind, const QString &caption, const QString &text, bool *stopAsking);
};

class CountingKeystroke : public Keystroke {
public:
    int tabs = 0;
    void postTab(QWidget *) override { ++tabs; }
};

// The key of the settings table in that section; a name that isn't there ends the test run.
const settingkeys::Key &settingKey(const QString &section, const QString &name);

// The platform pieces every test window shares: the given store, fetcher,
// message boxes and keystroke, address-showing movie panels; no browser yet.
Platform basePlatform(SettingsStore *store, Inet *inet, MessageBoxes *boxes, Keystroke *keystroke,
                      const QString &programFolder);

// A window with doubles, a private settings file and a publisher address.
class WindowFixture {
public:
    explicit WindowFixture(const QString &publisherUrl = QString());
    ~WindowFixture();

    QTemporaryDir dir;
    std::unique_ptr<SettingsStore> store;
    Inet inet;
    ScriptedBoxes boxes;
    CountingKeystroke keystroke;
    QString programFolder;
    QString stateFolder;                  // the queue's journal; empty: none
    QList<RecordingBrowser *> browsers;   // wbBro1, wbBro2 once a window is made
    StartupProgress *progress = nullptr;  // what startup shows its progress on, if anything

    // Values in the store before the window is made.
    void setConfig(const QString &key, const QString &value);
    void setStored(const QString &key, const QString &value);
    QString storedValue(const QString &key) const;
    QString appName() const { return settingkeys::appNameFor(programFolder); }

    Platform platform();
    // Builds the window (optionally running startup); owned by the fixture.
    VTPro3 *make(bool runStartup = true);
    // The window's controls and menu items by their inventory names.
    template <class T = QWidget>
    T *find(const QString &name) const {
        return findControl<T>(window, name);
    }
    void trigger(const QString &name) const { triggerAction(window, name); }
    VTPro3 *window = nullptr;
    RecordingBrowser *main() const { return browsers.value(0); }
    RecordingBrowser *small() const { return browsers.value(1); }

private:
    std::unique_ptr<VTPro3> m_window;
};
