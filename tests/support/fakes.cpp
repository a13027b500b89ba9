/*
 * Replaces browsers, message boxes and page dialogs with objects that record what is asked of them
 * and answer from lists the test fills. An empty list gives a fixed answer, so nothing waits for a
 * person. WindowFixture hands these objects to the window through a Platform; settings that
 * startup is to read must be stored before make() runs it.
 */
#include "fakes.h"

#include <QDir>

#include "core/address_rules.h"

// The call is recorded even when the address is refused; a refused one leaves the history as it
// was.
bool RecordingBrowser::Navigate(const QString &address) {
    calls << QStringLiteral("Navigate ") + address;
    if (!isWebAddress(address))
        return false;
    // Going to a new page drops those ahead of the current one: with A, B, C and current 0,
    // navigating to D leaves A, D and current 1.
    while (pages.size() > current + 1)
        pages.removeLast();
    pages << address;
    current = pages.size() - 1;
    return true;
}

// Recorded even when there is no earlier page; the result tells whether it moved.
bool RecordingBrowser::GoBack() {
    calls << QStringLiteral("GoBack");
    if (current <= 0)
        return false;
    --current;
    return true;
}

bool RecordingBrowser::GoForward() {
    calls << QStringLiteral("GoForward");
    if (current + 1 >= pages.size())
        return false;
    ++current;
    return true;
}

void RecordingBrowser::SetFocus() {
    calls << QStringLiteral("SetFocus");
    WebBrowser::SetFocus();
}

// Lists the addresses asked for, refused ones included. "Navigate " has nine characters, hence the
// mid(9).
QStringList RecordingBrowser::navigations() const {
    QStringList out;
    for (const QString &c : calls)
        if (c.startsWith(QStringLiteral("Navigate ")))
            out << c.mid(9);
    return out;
}

MessageBoxes::Answer ScriptedBoxes::show(QWidget *, const QString &caption, const QString &text,
                                         Buttons buttons, Icon icon, bool defaultYes) {
    // Recorded before onShow runs, and the answer is taken after it, so onShow can inspect this
    // box and still queue its answer.
    shown.append({caption, text, buttons, icon, defaultYes});
    if (onShow)
        onShow();
    if (!answers.isEmpty())
        return answers.takeFirst();
    // The default ignores defaultYes, which is only recorded: a box with more than Ok is answered
    // Yes.
    return buttons == Buttons::Ok ? Answer::Ok : Answer::Yes;
}

// A null stopAsking means the dialog offers no such tick. That is noted in the record, and no
// entry of stopTicks is used up.
void ScriptedPageDialogs::record(const QString &kind, const QString &caption, const QString &text,
                                 bool *stopAsking) {
    shown.append({kind, caption, text, stopAsking != nullptr});
    if (stopAsking)
        *stopAsking = !stopTicks.isEmpty() && stopTicks.takeFirst();
}

void ScriptedPageDialogs::alert(QWidget *, const QString &caption, const QString &text, bool *stopAsking) {
    record(QStringLiteral("alert"), caption, text, stopAsking);
}

bool ScriptedPageDialogs::confirm(QWidget *, const QString &caption, const QString &text, bool *stopAsking) {
    record(QStringLiteral("confirm"), caption, text, stopAsking);
    // With no answer queued the question is confirmed.
    return confirmAnswers.isEmpty() || confirmAnswers.takeFirst();
}

bool ScriptedPageDialogs::prompt(QWidget *, const QString &caption, const QString &text,
                                 const QString &suggested, QString *answer, bool *stopAsking) {
    record(QStringLiteral("prompt"), caption, text, stopAsking);
    // With nothing queued the suggested text is accepted. A queued entry without a value means
    // cancelling: the result is false and *answer stays untouched.
    const std::optional<QString> a = promptAnswers.isEmpty() ? suggested : promptAnswers.takeFirst();
    if (a && answer)
        *answer = *a;
    return a.has_value();
}

// Refuses unless an answer is queued, the opposite of confirm().
bool ScriptedPageDialogs::resend(QWidget *, const QString &caption) {
    shown.append({QStringLiteral("resend"), caption,
                  QStringLiteral("This page was the result of sending a form. Send it again?"), false});
    return !resendAnswers.isEmpty() && resendAnswers.takeFirst();
}

WindowFixture::WindowFixture(const QString &publisherUrl) {
    // The store has to exist before setConfig() below writes to it.
    store = std::make_unique<SettingsStore>(dir.filePath(QStringLiteral("config/Vantrel/registry.ini")));
    programFolder = QDir::toNativeSeparators(dir.filePath(QStringLiteral("program")));
    inet.connectTimeoutMs = 2000;
    inet.totalTimeoutMs = 3000;
    if (!publisherUrl.isEmpty())
        setConfig(QStringLiteral("PublisherUrl"), publisherUrl);
}

WindowFixture::~WindowFixture() {
    // The window saves settings on close; tests close it themselves when they
    // want that, so a plain destruction skips the close handler.
    m_window.reset();
}

// Stops the test program on an unknown name, so a misspelled key can't pass as a setting that is
// merely empty.
const settingkeys::Key &settingKey(const QString &section, const QString &name) {
    const settingkeys::Key *key = settingkeys::find(section, name);
    if (!key)
        qFatal("no setting %s %s in the table of keys", qPrintable(section), qPrintable(name));
    return *key;
}

// Writes to the "Config" section, while setStored() and storedValue() work on "Startup".
void WindowFixture::setConfig(const QString &key, const QString &value) {
    const settingkeys::Key &k = settingKey(QStringLiteral("Config"), key);
    store->saveSetting(appName(), k.section, k.name, value);
}

void WindowFixture::setStored(const QString &key, const QString &value) {
    const settingkeys::Key &k = settingKey(QStringLiteral("Startup"), key);
    store->saveSetting(appName(), k.section, k.name, value);
}

QString WindowFixture::storedValue(const QString &key) const {
    const settingkeys::Key &k = settingKey(QStringLiteral("Startup"), key);
    return store->getSetting(appName(), k.section, k.name);
}

// Holds what both window fixtures share; each adds its own newBrowser. The objects behind the
// pointers stay the caller's and must outlive the window.
Platform basePlatform(SettingsStore *store, Inet *inet, MessageBoxes *boxes, Keystroke *keystroke,
                      const QString &programFolder) {
    Platform p;
    p.newMoviePanel = [](const MovieSettings &s, QWidget *parent) { return new MoviePanel(s, parent); };
    p.store = store;
    p.inet = inet;
    p.boxes = boxes;
    p.keystroke = keystroke;
    p.programFolder = programFolder;
    return p;
}

Platform WindowFixture::platform() {
    Platform p = basePlatform(store.get(), &inet, &boxes, &keystroke, programFolder);
    p.stateFolder = stateFolder;
    p.progress = progress;
    p.newBrowser = [this](QWidget *parent) -> WebBrowser * {
        auto *b = new RecordingBrowser(parent);
        b->setFocusPolicy(Qt::StrongFocus);
        // Kept in order of creation, so a test can reach each browser the window made.
        browsers << b;
        return b;
    };
    return p;
}

VTPro3 *WindowFixture::make(bool runStartup) {
    // The old window's browsers go with it; cleared here, the list holds only those of the new
    // window.
    browsers.clear();
    // The new window is built before the assignment destroys the old one, so both exist for a
    // moment.
    m_window = std::make_unique<VTPro3>(platform());
    window = m_window.get();
    // Without startup the window is only constructed, and a test can call Form_Load() itself
    // later.
    if (runStartup)
        window->Form_Load();
    return window;
}
