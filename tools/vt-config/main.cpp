// Reads and writes the program's settings in the per-user store, under the
// application name of a program folder (by default this tool's own folder,
// which is the program's folder in a build or an installation).
//
//   vt-config [--program-folder DIR] get SECTION KEY
//   vt-config [--program-folder DIR] set SECTION KEY VALUE
//   vt-config [--program-folder DIR] set-access-code      (the code on standard input)
//   vt-config [--program-folder DIR] kept                 (the last good settings from the publisher)
//   vt-config --help | --version
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTextStream>

#include "app/keptsettings.h"
#include "core/accesscode.h"
#include "core/settingkeys.h"
#include "core/version.h"
#include "platform/settingsstore.h"

int main(int argc, char *argv[]) {
    QCoreApplication app(argc, argv);
    QStringList args = app.arguments().mid(1);
    QString folder = QCoreApplication::applicationDirPath();
    if (args.size() >= 2 && args[0] == QStringLiteral("--program-folder")) {
        folder = QDir(args[1]).absolutePath();
        args = args.mid(2);
    }
    QTextStream out(stdout), err(stderr);
    const char *usage =
        "usage: vt-config [--program-folder DIR] get SECTION KEY\n"
        "       vt-config [--program-folder DIR] set SECTION KEY VALUE\n"
        "       vt-config [--program-folder DIR] set-access-code   (reads the code from standard input)\n"
        "       vt-config [--program-folder DIR] kept\n"
        "       vt-config --help | --version\n";
    if (args.size() == 1 && (args[0] == QStringLiteral("--help") || args[0] == QStringLiteral("-h"))) {
        out << usage
            << "\nReads and writes Vantrel Pro's settings for the program in DIR (by default\n"
               "this tool's own folder). The keys:\n";
        for (const settingkeys::Key *k : settingkeys::kAll)
            out << "  " << k->section << " " << k->name << "\n";
        return 0;
    }
    if (args.size() == 1 && args[0] == QStringLiteral("--version")) {
        out << "vt-config (Vantrel Pro) " VT_VERSION "\n";
        return 0;
    }
    const bool get = args.size() == 3 && args[0] == QStringLiteral("get");
    const bool set = args.size() == 4 && args[0] == QStringLiteral("set");
    const bool setCode = args.size() == 1 && args[0] == QStringLiteral("set-access-code");
    const bool showKept = args.size() == 1 && args[0] == QStringLiteral("kept");
    if (!get && !set && !setCode && !showKept) {
        err << usage;
        return 2;
    }
    const QString appName = settingkeys::appNameFor(QDir::toNativeSeparators(folder));
    SettingsStore store(SettingsStore::defaultPath());
    auto save = [&]() {
        if (!store.sync()) {
            err << "vt-config: could not write " << store.path() << "\n";
            return 1;
        }
        return 0;
    };
    if (showKept) {
        // One line for the time, then one per text: its name and the text as
        // C-style quoted text, so that line breaks and blanks show.
        const std::optional<kept::Settings> last = kept::load(store, appName);
        if (!last) {
            out << "no settings kept\n";
            return 0;
        }
        out << "arrived " << last->arrived.toString(Qt::ISODateWithMs) << "\n";
        for (size_t i = 0; i < settingkeys::kKeptTexts.size(); ++i) {
            QString text = last->texts[qsizetype(i)];
            text.replace(u'\\', QStringLiteral("\\\\")).replace(u'"', QStringLiteral("\\\""));
            text.replace(u'\n', QStringLiteral("\\n")).replace(u'\r', QStringLiteral("\\r"));
            out << settingkeys::kKeptTexts[i] << " \"" << text << "\"\n";
        }
        return 0;
    }
    const settingkeys::Key &hashKey = settingkeys::AccessCodeHash, &oldKey = settingkeys::AccessCodeSha256;
    if (setCode) {
        // The code is the first line of the input, as typed: it is never an
        // argument, which other users could see in the process list.
        QFile in;
        if (!in.open(stdin, QIODevice::ReadOnly)) {
            err << "vt-config: could not read the access code\n";
            return 1;
        }
        QByteArray line = in.readLine(64 * 1024);
        if (line.endsWith('\n'))
            line.chop(1);
        if (line.endsWith('\r'))
            line.chop(1);
        if (line.isEmpty()) {
            err << "vt-config: the access code is empty\n";
            return 2;
        }
        store.saveSetting(appName, hashKey.section, hashKey.name,
                          accesscode::hashFor(QString::fromUtf8(line)));
        store.removeSetting(appName, oldKey.section, oldKey.name);
        return save();
    }
    // Only the program's own keys: a misspelt one would be stored where the
    // program never reads it.
    if (!settingkeys::find(args[1], args[2])) {
        err << "vt-config: unknown key " << args[1] << " " << args[2] << "; the keys are:\n";
        for (const settingkeys::Key *k : settingkeys::kAll)
            err << "  " << k->section << " " << k->name << "\n";
        return 2;
    }
    if (get) {
        out << store.getSetting(appName, args[1], args[2]) << "\n";
        return 0;
    }
    const settingkeys::Key *key = settingkeys::find(args[1], args[2]);
    if (key == &hashKey && !accesscode::isHash(args[3])) {
        err << "vt-config: " << hashKey.name << " takes a hash as set-access-code writes it "
            << "(pbkdf2-sha256$ROUNDS$SALT$HASH)\n";
        return 2;
    }
    store.saveSetting(appName, args[1], args[2], args[3]);
    // One access code key at a time: the hash wins over the older form, so
    // the older one, set on its own, takes the hash's place.
    if (key == &hashKey)
        store.removeSetting(appName, oldKey.section, oldKey.name);
    else if (key == &oldKey)
        store.removeSetting(appName, hashKey.section, hashKey.name);
    return save();
}
