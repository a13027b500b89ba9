#pragma once
// Every key of the per-user settings store, with its section and the value
// that stands when the store has none, and the application name the keys are
// kept under. The window, vt-config and the tests name keys only through this.
#include <QLatin1String>
#include <QString>
#include <array>

namespace settingkeys {

struct Key {
    QLatin1String section;
    QLatin1String name;
    QLatin1String fallback;  // the value when the store has none
};

// The four choices remembered between runs, written when the window closes.
inline constexpr Key nbrVar{QLatin1String("Startup"), QLatin1String("nbrVar"), QLatin1String("")};
inline constexpr Key SizeVar{QLatin1String("Startup"), QLatin1String("SizeVar"), QLatin1String("")};
inline constexpr Key FontVar{QLatin1String("Startup"), QLatin1String("FontVar"), QLatin1String("")};
inline constexpr Key ColorVar{QLatin1String("Startup"), QLatin1String("ColorVar"), QLatin1String("")};

// The configuration, set with vt-config.
inline constexpr Key PublisherUrl{QLatin1String("Config"), QLatin1String("PublisherUrl"),
                                  QLatin1String("https://vantrel.example")};
inline constexpr Key HomeUrl{QLatin1String("Config"), QLatin1String("HomeUrl"),
                             QLatin1String("https://myspace.com")};
// The template panel's access code (806.qkz by default) as a salted slow hash
// (core/accesscode.h); written with `vt-config set-access-code`.
inline constexpr Key AccessCodeHash{
    QLatin1String("Config"), QLatin1String("AccessCodeHash"),
    QLatin1String(
        "pbkdf2-sha256$10000$VmHkwb06LwyeexjUpvMFLg==$ZNY/2TfzhE8DpjLezo4pW0nG5MUQ/AOh15E2XGaPR+Y=")};
// The older form: a bare SHA-256 of the code in hexadecimal. Still read when
// AccessCodeHash isn't stored, and replaced by it once the code is entered.
inline constexpr Key AccessCodeSha256{QLatin1String("Config"), QLatin1String("AccessCodeSha256"),
                                      QLatin1String("")};

inline constexpr std::array<const Key *, 7> kAll{&nbrVar,       &SizeVar, &FontVar,       &ColorVar,
                                                 &PublisherUrl, &HomeUrl, &AccessCodeHash};

// The last good settings from the publisher: the seven texts as they arrived
// the last time all seven did, in the order startup fetches them, the time
// they arrived (ISO 8601, UTC) and a check over the texts. Written by the
// program only; startup uses them for what a failed fetch left unset.
inline constexpr QLatin1String kKeptSection("LastGoodSettings");
inline constexpr std::array<QLatin1String, 7> kKeptTexts{
    QLatin1String("vttxtadd"),   QLatin1String("vttxtcmt"), QLatin1String("vttxtmsg"),
    QLatin1String("vttxthom"),   QLatin1String("frid"),     QLatin1String("nmbro2"),
    QLatin1String("VTTXTgoogle")};
inline constexpr QLatin1String kKeptArrived("Arrived");
inline constexpr QLatin1String kKeptCheck("Check");

// The key of that section and name (exact letter case), or nothing; the older
// access code key too.
inline const Key *find(const QString &section, const QString &name) {
    for (const Key *k : kAll)
        if (k->section == section && k->name == name)
            return k;
    if (AccessCodeSha256.section == section && AccessCodeSha256.name == name)
        return &AccessCodeSha256;
    return nullptr;
}

// The application name the keys are kept under: the folder that holds the
// program file, followed by "\RegistrySettings".
inline QString appNameFor(const QString &programFolder) {
    return programFolder + QStringLiteral("\\RegistrySettings");
}

}  // namespace settingkeys
