/*
 * Finds the settings file shared with the scoring program and reads and writes its keys through
 * IniFile, loading the file anew on every call, then builds the code lists that Startel and
 * Regista take from those keys. Outside Windows, the settings file and any Windows drive path are
 * found through the Wine prefix, each path component spelt as the entry already on disk. The typed
 * read, readNumber and write calls take section, name and default from settingKey and pass them to
 * readText, readInt, writeText and writeInt. writeText saves only when the contents changed, and
 * it keeps the reason for a failure in m_error.
 */
#include "SharedSettings.h"

#include "CommaList.h"
#include "FileLookup.h"
#include "IniFile.h"
#include "NameCase.h"
#include "Numbers.h"
#include "TextConstants.h"

#include <QDir>
#include <QFileInfo>
#include <QStandardPaths>

#include <limits>
#include <optional>
#include <utility>

#ifdef Q_OS_WIN
#include <windows.h>
#endif

namespace wirs {

namespace {

const QString SettingsFileName = QStringLiteral("WINWIRS.INI");

#ifndef Q_OS_WIN
// `base` followed by the components, each spelt as an existing entry when one matches without
// regard to case (as Wine finds them, so a file the scoring program created as "winwirs.ini"
// is the same file to us); from the first component that does not exist on, the given
// spelling is kept.
QString resolveComponents(const QString &base, const QStringList &components)
{
    QString path = base;
    // Matching starts only when base is an existing directory. After the first component that is
    // not found, or that is not a directory, the later components keep their given spelling. For
    // example, if drive_c exists but windows does not, the result is drive_c as found, then
    // windows and WINWIRS.INI as written.
    bool searching = QFileInfo(base).isDir();
    for (const QString &component : components) {
        QString name = component;
        // "." and ".." are never looked up; cleanPath folds them away at the end.
        if (component != u"." && component != u"..") {
            if (searching) {
                const QString found =
                    files::findEntry(path, component, QDir::AllEntries | QDir::Hidden | QDir::System);
                if (found.isEmpty())
                    searching = false;
                else
                    name = found;
            }
        }
        path += u'/' + name;
        searching = searching && QFileInfo(path).isDir();
    }
    return QDir::cleanPath(path);
}

// Where a drive letter lives on this system.
QString driveBase(QChar letter)
{
    const QChar lower = letter.toLower();
    const QString prefix = winePrefixPath();
    if (!prefix.isEmpty()) {
        // An entry such as "d:" under dosdevices is followed to its target by canonicalFilePath.
        const QFileInfo device(prefix + QStringLiteral("/dosdevices/") + lower + u':');
        if (device.exists())
            return device.canonicalFilePath();
        // Only C falls back to drive_c when it has no dosdevices entry; any other letter goes to
        // the data folder below.
        if (lower == u'c')
            return prefix + QStringLiteral("/drive_c");
    }
    // For example, with no prefix, letter 'D' becomes <GenericDataLocation>/wirs/drive_d.
    return QStandardPaths::writableLocation(QStandardPaths::GenericDataLocation) +
           QStringLiteral("/wirs/drive_") + lower;
}

bool isAsciiLetter(QChar c)
{
    return (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z');
}
#endif

QString joinLists(const QString &first, const QString &second)
{
    // The comma always goes in, so splitCommaList sees one list with the first list's entries
    // first.
    return first + u',' + second;
}

} // namespace

QString winePrefixPath()
{
#ifdef Q_OS_WIN
    return QString();
#else
    const QString fromEnvironment = qEnvironmentVariable("WINEPREFIX");
    // A WINEPREFIX that does not name a directory is ignored, and ~/.wine is tried next.
    if (!fromEnvironment.isEmpty() && QFileInfo(fromEnvironment).isDir())
        return QDir::cleanPath(QDir(fromEnvironment).absolutePath());
    const QString inHome = QDir::homePath() + QStringLiteral("/.wine");
    if (QFileInfo(inHome).isDir())
        return inHome;
    return QString();
#endif
}

QString settingsFilePath()
{
    const QString fromEnvironment = qEnvironmentVariable("WINWIRS_INI");
    // The variable is taken as given, without checking that the file exists.
    if (!fromEnvironment.isEmpty())
        return fromEnvironment;
#ifdef Q_OS_WIN
    wchar_t buffer[MAX_PATH + 1];
    const UINT length = GetWindowsDirectoryW(buffer, MAX_PATH + 1);
    // GetWindowsDirectoryW gives 0 on failure and a size larger than the buffer when it does not
    // fit; both cases fall back to the bare name, which is relative to the working directory.
    if (length > 0 && length <= MAX_PATH)
        return QString::fromWCharArray(buffer, int(length)) + u'\\' + SettingsFileName;
    return SettingsFileName;
#else
    const QString prefix = winePrefixPath();
    if (!prefix.isEmpty())
        return resolveComponents(prefix,
                                 {QStringLiteral("drive_c"), QStringLiteral("windows"), SettingsFileName});
    return QStandardPaths::writableLocation(QStandardPaths::GenericConfigLocation) +
           QStringLiteral("/wirs/") + SettingsFileName;
#endif
}

QString localPathFromWindows(const QString &path)
{
#ifdef Q_OS_WIN
    return path;
#else
    // Only the "X:" form is mapped; a UNC or POSIX path is returned as is.
    if (path.size() < 2 || !isAsciiLetter(path[0]) || path[1] != u':')
        return path;
    QString rest = path.mid(2);
    rest.replace(u'\\', u'/');
    // For example, "C:\Program Files\Wirs" gives the components "Program Files" and "Wirs";
    // SkipEmptyParts drops the leading empty part and any doubled separators.
    const QStringList components = rest.split(u'/', Qt::SkipEmptyParts);
    return resolveComponents(driveBase(path[0]), components);
#endif
}

SharedSettings::SharedSettings(QString path) : m_path(std::move(path)) {}

QString SharedSettings::readText(const QString &section, const QString &key,
                                 const QString &defaultValue) const
{
    // An unreadable file is treated like a missing one: the programs start with the defaults.
    IniFile ini;
    if (!ini.load(m_path))
        return defaultValue;
    return ini.value(section, key).value_or(defaultValue);
}

int SharedSettings::readInt(const QString &section, const QString &key, int defaultValue) const
{
    // An absent key arrives as empty text and goes through parseInteger like any other text;
    // anything it does not accept gives defaultValue.
    return parseInteger(trimText(readText(section, key, QString()))).value_or(defaultValue);
}

bool SharedSettings::writeText(const QString &section, const QString &key, const QString &value)
{
    // Cleared first, so errorString only ever describes the latest write.
    m_error.clear();
    IniFile ini;
    if (!ini.load(m_path)) {
        m_error = ini.errorString();
        return false;
    }
    const QByteArray before = ini.contents();
    if (!ini.setValue(section, key, value)) {
        m_error = ini.errorString();
        return false;
    }
    // When the value is already stored, nothing is saved and no directory is made.
    if (ini.contents() == before)
        return true;
    const QFileInfo info(m_path);
    // The result of mkpath is not checked; a folder that could not be made shows up as a failed
    // save.
    QDir().mkpath(info.absolutePath());
    if (!ini.save(m_path)) {
        m_error = ini.errorString();
        return false;
    }
    return true;
}

bool SharedSettings::writeInt(const QString &section, const QString &key, int value)
{
    return writeText(section, key, QString::number(value));
}

QString SharedSettings::read(Setting setting) const
{
    const SettingKey &key = settingKey(setting);
    // Q_ASSERT checks the type only in debug builds.
    Q_ASSERT(key.type == SettingType::Text);
    return readText(key.sectionText(), key.nameText(), key.defaultValue());
}

int SharedSettings::readNumber(Setting setting) const
{
    const SettingKey &key = settingKey(setting);
    Q_ASSERT(key.type == SettingType::Number);
    return readInt(key.sectionText(), key.nameText(), key.defaultNumber);
}

bool SharedSettings::write(Setting setting, const QString &value)
{
    const SettingKey &key = settingKey(setting);
    Q_ASSERT(key.type == SettingType::Text);
    return writeText(key.sectionText(), key.nameText(), value);
}

bool SharedSettings::write(Setting setting, int value)
{
    const SettingKey &key = settingKey(setting);
    Q_ASSERT(key.type == SettingType::Number);
    return writeInt(key.sectionText(), key.nameText(), value);
}

CodeLists readStartelLists(const SharedSettings &settings)
{
    CodeLists lists;
    const QString okregi = settings.read(Setting::Districts);
    lists.districts = splitCommaList(okregi);
    // The count is taken before Kraje is appended, so it marks where the Okregi entries end. For
    // example, Okregi "A,B" and Kraje "X" give A,B,X with districtCount 2.
    lists.districtCount = int(lists.districts.size());
    const QString kraje = settings.read(Setting::CountriesForStartel);
    if (!kraje.isEmpty())
        lists.districts = splitCommaList(joinLists(okregi, kraje));

    const QString tytuly = settings.read(Setting::Coefficients);
    lists.coefficients = splitCommaList(tytuly);
    // Taken before ObcyTytul is appended, so it marks where the Tytuly entries end.
    lists.coefficientCount = int(lists.coefficients.size());
    const QString obcy = settings.read(Setting::ForeignCoefficient);
    if (!obcy.isEmpty())
        lists.coefficients = splitCommaList(joinLists(tytuly, obcy));

    lists.info = splitCommaList(settings.read(Setting::InfoForStartel));
    return lists;
}

RegistaMode registaModeFromArguments(const QStringList &argumentsAfterProgram)
{
    RegistaMode mode;
    if (!argumentsAfterProgram.isEmpty()) {
        mode.local = true;
        // Only the first argument counts. Since it is upper-cased, an argument "zoza" gives local
        // mode but still the text ZOZA.
        mode.text = upperText(argumentsAfterProgram.first());
    }
    return mode;
}

CodeLists readRegistaLists(const SharedSettings &settings, const RegistaMode &mode)
{
    CodeLists lists;
    // Regista keeps no counts of its own; they are filled in alike for the callers' sake.
    QString districts = settings.read(Setting::Districts);
    lists.districtCount = int(splitCommaList(districts).size());
    // Countries are added for any mode text except ZOZA, whether or not the mode is local.
    if (mode.text != u"ZOZA")
        districts = joinLists(districts, settings.read(Setting::CountriesForRegista));
    lists.districts = splitCommaList(districts);

    QString coefficients = settings.read(Setting::Coefficients);
    lists.coefficientCount = int(splitCommaList(coefficients).size());
    // The foreign coefficient depends on local alone, so the argument "zoza" still adds it.
    if (mode.local)
        coefficients = joinLists(coefficients, settings.read(Setting::ForeignCoefficient));
    lists.coefficients = splitCommaList(coefficients);

    lists.info = splitCommaList(settings.read(Setting::InfoForRegista));
    return lists;
}

RegisterDirectories readRegisterDirectories(const SharedSettings &settings)
{
    RegisterDirectories directories;
    directories.federation = settings.read(Setting::FederationRegister);
    directories.local = settings.read(Setting::LocalRegister);
    return directories;
}

} // namespace wirs
