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
// SHA-256 of the template panel's access code (806.qkz by default).
inline constexpr Key AccessCodeSha256{
    QLatin1String("Config"), QLatin1String("AccessCodeSha256"),
    QLatin1String("029efbed456f23c8dcadeaf340ce76d989ace09f9ce79eb24336478408f61d14")};

inline constexpr std::array<const Key *, 7> kAll{&nbrVar,       &SizeVar, &FontVar,         &ColorVar,
                                                 &PublisherUrl, &HomeUrl, &AccessCodeSha256};

// The key of that section and name (exact letter case), or nothing.
inline const Key *find(const QString &section, const QString &name) {
    for (const Key *k : kAll)
        if (k->section == section && k->name == name)
            return k;
    return nullptr;
}

// The application name the keys are kept under: the folder that holds the
// program file, followed by "\RegistrySettings".
inline QString appNameFor(const QString &programFolder) {
    return programFolder + QStringLiteral("\\RegistrySettings");
}

}  // namespace settingkeys
