#include "SettingsKeys.h"
#include "PrintSettings.h"
#include "SharedSettings.h"
#include "TestEnvironment.h"

#include <QSet>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using wirs::Setting;
using wirs::SettingType;

namespace {

// Every key of the table reads its default from a file without it, and what is written reads
// back, under the section and name the table gives (checked on the file's own lines).
TEST(SettingsKeys, EveryKeyReadsItsDefaultAndReadsBackWhatIsWritten)
{
    wirs::test::TestEnvironment env;
    const QString path = env.filePath(u"WINWIRS.INI"_s);
    wirs::SharedSettings settings(path);
    for (const wirs::SettingKey &key : wirs::settingKeys()) {
        SCOPED_TRACE(key.nameText().toStdString());
        // A file of its own for each key: two keys of the table share a name.
        env.writeFile(path, "[Inne]\r\nKlucz=1\r\n");
        if (key.type == SettingType::Text) {
            EXPECT_EQ(settings.read(key.setting), QString::fromUtf16(key.defaultText));
            ASSERT_TRUE(settings.write(key.setting, u"wartość "_s + key.nameText()));
            EXPECT_EQ(settings.read(key.setting), u"wartość "_s + key.nameText());
            EXPECT_EQ(settings.readText(key.sectionText(), key.nameText(), {}),
                      u"wartość "_s + key.nameText());
        } else {
            EXPECT_EQ(settings.readNumber(key.setting), key.defaultNumber);
            ASSERT_TRUE(settings.write(key.setting, 7));
            EXPECT_EQ(settings.readNumber(key.setting), 7);
            EXPECT_EQ(settings.readText(key.sectionText(), key.nameText(), {}), u"7"_s);
            // Not a whole number: the default, as if the key were not there.
            ASSERT_TRUE(settings.writeText(key.sectionText(), key.nameText(), u"x"_s));
            EXPECT_EQ(settings.readNumber(key.setting), key.defaultNumber);
        }
        EXPECT_EQ(settings.readText(u"Inne"_s, u"Klucz"_s, {}), u"1"_s) << "other keys stay";
    }
}

// Startel and Regista read two keys with defaults of their own; no other key is spelled twice.
TEST(SettingsKeys, OnlyTheProgramsOwnDefaultsShareAKey)
{
    QSet<QString> seen;
    QStringList twice;
    for (const wirs::SettingKey &key : wirs::settingKeys()) {
        const QString where = key.sectionText().toUpper() + u'/' + key.nameText().toUpper();
        if (seen.contains(where))
            twice << where;
        seen.insert(where);
    }
    EXPECT_EQ(twice, (QStringList{u"LISTY/KRAJE"_s, u"LISTY/INFO"_s}));
}

TEST(SettingsKeys, PrintSettingsOfAFileWithoutThemAreTheDefaultOnes)
{
    wirs::test::TestEnvironment env;
    const QString path = env.filePath(u"WINWIRS.INI"_s);
    env.writeFile(path, "");
    EXPECT_EQ(wirs::loadPrintSettings(wirs::SharedSettings(path)), wirs::PrintSettings());
}

} // namespace
