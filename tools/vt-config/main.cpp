// Reads and writes the program's settings in the per-user store, under the
// application name of a program folder (by default this tool's own folder,
// which is the program's folder in a build or an installation).
//
//   vt-config [--program-folder DIR] get SECTION KEY
//   vt-config [--program-folder DIR] set SECTION KEY VALUE
//   vt-config --help | --version
#include <QCoreApplication>
#include <QDir>
#include <QTextStream>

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
    if (!get && !set) {
        err << usage;
        return 2;
    }
    // Only the program's own keys: a misspelt one would be stored where the
    // program never reads it.
    if (!settingkeys::find(args[1], args[2])) {
        err << "vt-config: unknown key " << args[1] << " " << args[2] << "; the keys are:\n";
        for (const settingkeys::Key *k : settingkeys::kAll)
            err << "  " << k->section << " " << k->name << "\n";
        return 2;
    }
    const QString appName = settingkeys::appNameFor(QDir::toNativeSeparators(folder));
    SettingsStore store(SettingsStore::defaultPath());
    if (get) {
        out << store.getSetting(appName, args[1], args[2]) << "\n";
        return 0;
    }
    store.saveSetting(appName, args[1], args[2], args[3]);
    if (!store.sync()) {
        err << "vt-config: could not write " << store.path() << "\n";
        return 1;
    }
    return 0;
}
