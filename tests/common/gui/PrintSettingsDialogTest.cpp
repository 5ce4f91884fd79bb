/*
 * Drives the print settings dialog through editPrintSettings, with a ScriptedPrompter answering
 * each dialog it opens. Each answerDialog call queues one handler, and the handlers are used in
 * the order the dialogs appear, so nested dialogs must be scripted in that order. The fixture
 * writes a settings file holding a single section and keeps its bytes. It also fills a
 * PrintSettings with a header, margins, a spacing value that matches no choice, and a font. The
 * tests check that the dialog opens with these values, that confirming writes every change to disk
 * at once and leaves the earlier section alone, and that cancelling changes neither the struct nor
 * the file.
 */
#include "PrintSettingsDialog.h"
#include "PrintFontDialog.h"

#include "ScriptedPrompter.h"
#include "SharedSettings.h"
#include "TestEnvironment.h"
#include "TestPrinting.h"
#include "WidgetLookup.h"

#include <QCheckBox>
#include <QColorDialog>
#include <QComboBox>
#include <QFile>
#include <QFontDatabase>
#include <QPageLayout>
#include <QPageSetupDialog>
#include <QPrinter>
#include <QPushButton>
#include <QRadioButton>
#include <QSpinBox>
#include <QTest>
#include <QToolButton>
#include <gtest/gtest.h>

using namespace wirs;
using namespace wirs::test;
using namespace Qt::StringLiterals;

namespace {

const QString ClubOption = u"Drukuj przynależność klubową"_s;

// Finds a spacing radio button by its visible caption. When no caption matches, it records a
// non-fatal failure and returns null.
QRadioButton *spacingChoice(QDialog &dialog, const QString &caption)
{
    for (QRadioButton *button : dialog.findChildren<QRadioButton *>())
        if (button->text() == caption)
            return button;
    ADD_FAILURE() << "no spacing choice " << caption.toStdString();
    return nullptr;
}

// The ASSERTs return only from this helper, not from the test. The enabled check matters because a
// mouse click on a disabled button would do nothing and would go unnoticed.
void click(QDialog &dialog, const QString &name)
{
    auto *button = child<QAbstractButton>(&dialog, name);
    ASSERT_NE(button, nullptr);
    ASSERT_TRUE(button->isEnabled());
    QTest::mouseClick(button, Qt::LeftButton);
}

// A font family that the machine has and that differs from the stored one.
QString otherFamily(const QString &stored)
{
    // Returns the first installed family that differs from the stored one. If the machine has no
    // other family, it returns the stored name itself.
    for (const QString &family : QFontDatabase::families())
        if (family != stored)
            return family;
    return stored;
}

class PrintSettingsDialogTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The file starts with one section whose exact bytes are kept in before. Later tests
        // check, with startsWith or full equality, that saving added its data without touching
        // these bytes.
        env.writeSettings(u"[Startel]\r\nDrukKlubu=0\r\n"_s);
        before = env.readFile(env.settingsPath());
        // This header has only one separator. The first test shows that it opens with A in the
        // first box, the middle box empty and B in the third box.
        stored.header = u"A&&B"_s;
        stored.leftMargin = 5;
        stored.topMargin = 7;
        stored.lineSpacing = 9; // no such choice: shows as normal
        stored.fontName = u"Arial"_s;
    }

    TestEnvironment env;
    ScriptedPrompter prompter;
    PrintSettings stored;
    QByteArray before;
};

TEST_F(PrintSettingsDialogTest, OpensWithTheStoredSettings)
{
    // The option pointer seeds the check box: true here shows it checked. Cancelling must return
    // false.
    bool option = true;
    prompter.answerDialog([&](QDialog &dialog) {
        EXPECT_EQ(dialog.objectName(), u"PrProp"_s);
        EXPECT_EQ(dialog.windowTitle(), u"Parametry drukowania"_s);
        EXPECT_EQ(child<QComboBox>(&dialog, u"ComboBox1"_s)->currentText(), u"A"_s);
        EXPECT_EQ(child<QComboBox>(&dialog, u"ComboBox2"_s)->currentText(), QString());
        EXPECT_EQ(child<QComboBox>(&dialog, u"ComboBox3"_s)->currentText(), u"B"_s);
        const QStringList presets = PrintSettingsDialog::headerPresets();
        EXPECT_EQ(presets.size(), 4);
        EXPECT_EQ(presets.value(0), u"© "_s);
        EXPECT_TRUE(presets.contains(u"NRSTR"_s));
        EXPECT_TRUE(presets.contains(u"DATA"_s));
        EXPECT_EQ(child<QComboBox>(&dialog, u"ComboBox1"_s)->count(), presets.size());
        EXPECT_EQ(child<QSpinBox>(&dialog, u"SpinEdit1"_s)->value(), 5);
        EXPECT_EQ(child<QSpinBox>(&dialog, u"SpinEdit2"_s)->value(), 7);
        EXPECT_EQ(child<QSpinBox>(&dialog, u"SpinEdit1"_s)->maximum(), 50);
        // The stored spacing of 9 matches no radio button, so the normal one is checked.
        EXPECT_TRUE(spacingChoice(dialog, u"normalnie"_s)->isChecked());
        auto *box = child<QCheckBox>(&dialog, u"CheckBox1"_s);
        EXPECT_EQ(box->text(), ClubOption);
        EXPECT_TRUE(box->isChecked());
        EXPECT_FALSE(box->isHidden());
        EXPECT_EQ(child<QToolButton>(&dialog, u"SpeedButton1"_s)->toolTip(), u"Ustawienia czcionki"_s);
        EXPECT_EQ(child<QToolButton>(&dialog, u"SpeedButton2"_s)->toolTip(), u"Ustawienia drukarki"_s);
        EXPECT_EQ(child<QPushButton>(&dialog, u"BitBtn1"_s)->toolTip(), u"OK, zapisz to"_s);
        EXPECT_EQ(child<QPushButton>(&dialog, u"BitBtn2"_s)->toolTip(), u"Zaniechaj"_s);
        click(dialog, u"BitBtn2"_s);
    });
    // BitBtn2 cancels, so the call returns false. scriptUsed proves that the handler actually ran.
    EXPECT_FALSE(editPrintSettings(nullptr, stored, ClubOption, &option));
    EXPECT_TRUE(prompter.scriptUsed());
}

TEST_F(PrintSettingsDialogTest, WithoutACaptionTheOptionIsHidden)
{
    // Built directly with no caption, the dialog hides the check box.
    PrintSettingsDialog dialog(stored, QString(), false);
    EXPECT_TRUE(child<QCheckBox>(&dialog, u"CheckBox1"_s)->isHidden());
}

TEST_F(PrintSettingsDialogTest, ConfirmSavesAtOnce)
{
    // A family other than Arial, so the saved name can only have come from the font dialog.
    const QString family = otherFamily(stored.fontName);
    bool option = false;
    // Clicking SpeedButton1 opens the font dialog modally, and the colour dialog opens inside it.
    // SpeedButton2 then opens page setup. The handlers below are queued in exactly that order.
    prompter.answerDialog([&](QDialog &dialog) {
        child<QComboBox>(&dialog, u"ComboBox1"_s)->setCurrentText(u"NRSTR"_s);
        child<QComboBox>(&dialog, u"ComboBox2"_s)->setCurrentText(QString());
        child<QComboBox>(&dialog, u"ComboBox3"_s)->setCurrentIndex(3); // "DATA"
        child<QSpinBox>(&dialog, u"SpinEdit1"_s)->setValue(20);
        child<QSpinBox>(&dialog, u"SpinEdit2"_s)->setValue(60); // beyond the range: 50
        spacingChoice(dialog, u"gęsto"_s)->click();
        child<QCheckBox>(&dialog, u"CheckBox1"_s)->click();
        click(dialog, u"SpeedButton1"_s);
        click(dialog, u"SpeedButton2"_s);
        click(dialog, u"BitBtn1"_s);
    });
    prompter.answerDialog([&](QDialog &dialog) {
        auto &fonts = static_cast<PrintFontDialog &>(dialog);
        // Size 14 here is what later shows up as fontSize.
        fonts.setCurrentFont(QFont(family, 14));
        // The colour comes from the colour dialog behind the font dialog's colour button.
        EXPECT_EQ(fonts.colour(), QColor(Qt::black));
        // The colour dialog handler runs before this click returns, which is why the colour has
        // already changed on the next line.
        click(dialog, u"ColourButton"_s);
        EXPECT_EQ(fonts.colour(), QColor(0x12, 0x34, 0x56));
        fonts.accept();
    });
    prompter.answerDialog([&](QDialog &dialog) {
        EXPECT_EQ(dialog.objectName(), u"ColourDialog"_s);
        static_cast<QColorDialog &>(dialog).setCurrentColor(QColor(0x12, 0x34, 0x56));
        dialog.accept();
    });
    // The explicit std::function type selects the handler form that returns the dialog's result,
    // rather than calling accept on it.
    prompter.answerDialog(std::function<int(QDialog &)>([&](QDialog &dialog) {
        auto *printer = static_cast<QPageSetupDialog &>(dialog).printer();
        EXPECT_EQ(printer->pageLayout().orientation(), QPageLayout::Portrait);
        printer->setPageOrientation(QPageLayout::Landscape);
        return int(QDialog::Accepted);
    }));

    // OK returns true after all three sub-dialogs have been answered.
    ASSERT_TRUE(editPrintSettings(nullptr, stored, ClubOption, &option));

    EXPECT_TRUE(prompter.scriptUsed());
    QStringList shown;
    for (const auto &prompt : prompter.prompts())
        shown << prompt.text;
    // Prompt texts are the dialogs' object names, in the order they were shown.
    EXPECT_EQ(shown, (QStringList{u"PrProp"_s, u"FontDialog"_s, u"ColourDialog"_s, u"PageSetupDialog"_s}));
    EXPECT_TRUE(option);
    // The three boxes hold NRSTR, empty and DATA. Joined with && they give NRSTR, &&, the empty
    // part, && and DATA.
    EXPECT_EQ(stored.header, u"NRSTR&&&&DATA"_s);
    EXPECT_EQ(stored.leftMargin, 20);
    // The spin box clamped the 60 to its maximum of 50.
    EXPECT_EQ(stored.topMargin, 50);
    EXPECT_EQ(stored.lineSpacing, PrintSettings::Dense);
    EXPECT_EQ(stored.fontName, family);
    EXPECT_EQ(stored.fontSize, 14);
    EXPECT_EQ(stored.fontColour, 0x563412); // 0x00BBGGRR
    EXPECT_EQ(stored.orientation, PrintSettings::Landscape);
    EXPECT_EQ(stored.characterSet, 238);
    // On disk at once, the other sections untouched.
    EXPECT_EQ(loadPrintSettings(SharedSettings(env.settingsPath())), stored);
    EXPECT_TRUE(env.readFile(env.settingsPath()).startsWith(before));
}

TEST_F(PrintSettingsDialogTest, EmptyHeaderBoxesStoreTwoSeparators)
{
    prompter.answerDialog([&](QDialog &dialog) {
        for (const QString &name : {u"ComboBox1"_s, u"ComboBox2"_s, u"ComboBox3"_s})
            child<QComboBox>(&dialog, name)->setCurrentText(QString());
        click(dialog, u"BitBtn1"_s);
    });
    // With no caption, a null option pointer is accepted.
    ASSERT_TRUE(editPrintSettings(nullptr, stored, QString(), nullptr));
    // Three empty boxes still store both separators, so the header is && twice.
    EXPECT_EQ(stored.header, u"&&&&"_s);
    EXPECT_EQ(loadPrintSettings(SharedSettings(env.settingsPath())).header, u"&&&&"_s);
}

TEST_F(PrintSettingsDialogTest, CancelAfterChangingTheFontChangesAndWritesNothing)
{
    // A copy of the settings, so the final comparison covers every field.
    const PrintSettings original = stored;
    bool option = false;
    prompter.answerDialog([&](QDialog &dialog) {
        child<QSpinBox>(&dialog, u"SpinEdit1"_s)->setValue(33);
        child<QCheckBox>(&dialog, u"CheckBox1"_s)->click();
        // The font dialog is accepted inside this click, and then BitBtn2 cancels the whole edit.
        click(dialog, u"SpeedButton1"_s);
        click(dialog, u"BitBtn2"_s);
    });
    prompter.answerDialog([&](QDialog &dialog) {
        auto &fonts = static_cast<PrintFontDialog &>(dialog);
        fonts.setCurrentFont(QFont(otherFamily(stored.fontName), 20));
        fonts.accept();
    });
    EXPECT_FALSE(editPrintSettings(nullptr, stored, ClubOption, &option));
    EXPECT_TRUE(prompter.scriptUsed());
    EXPECT_EQ(stored, original);
    // The check box was clicked, but cancelling leaves the caller's flag as it was.
    EXPECT_FALSE(option);
    // Byte-for-byte equality shows that nothing was written, not even the unchanged settings.
    EXPECT_EQ(env.readFile(env.settingsPath()), before);
}

// Rejected sub-dialogs discard their own changes, yet OK on the main dialog still saves.
TEST_F(PrintSettingsDialogTest, CancelledFontAndPrinterDialogsKeepTheWorkingCopy)
{
    prompter.answerDialog([&](QDialog &dialog) {
        click(dialog, u"SpeedButton1"_s);
        click(dialog, u"SpeedButton2"_s);
        click(dialog, u"BitBtn1"_s);
    });
    prompter.answerDialog([&](QDialog &dialog) {
        static_cast<PrintFontDialog &>(dialog).setCurrentFont(QFont(otherFamily(stored.fontName), 20));
        dialog.reject();
    });
    prompter.answerDialog(std::function<int(QDialog &)>([&](QDialog &dialog) {
        static_cast<QPageSetupDialog &>(dialog).printer()->setPageOrientation(QPageLayout::Landscape);
        // Returning Rejected throws away the landscape orientation set on the printer.
        return int(QDialog::Rejected);
    }));
    ASSERT_TRUE(editPrintSettings(nullptr, stored, QString(), nullptr));
    EXPECT_EQ(stored.fontName, u"Arial"_s);
    // The fixture never sets fontSize, so 10 is the value stored already held.
    EXPECT_EQ(stored.fontSize, 10);
    EXPECT_EQ(stored.orientation, PrintSettings::Portrait);
}

} // namespace
