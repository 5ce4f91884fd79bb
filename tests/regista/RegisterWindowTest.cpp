/*
 * Drives the register window as a user would, with real clicks and keystrokes against a register
 * stored in a temporary folder, and checks what the grid, the edit page and the search page show
 * and store. Each test fills the register with `storePlayers` before `openWindow`, because the
 * window reads the register when it opens. Every dialog goes through a scripted prompter. Each
 * answer must be queued before the action that asks, and `prompts()` records every prompt shown,
 * so an empty list proves nothing was asked. The fixture saves the current folder and restores it
 * afterwards, and it also clears the alias list.
 */
#include "RegisterWindow.h"
#include "AliasMap.h"
#include "Cp1250.h"
#include "InterchangeLine.h"
#include "ProcessFormats.h"
#include "ReadOnlyFolder.h"
#include "RegisterModel.h"
#include "RegisterTable.h"
#include "ScriptedPrompter.h"
#include "TestEnvironment.h"
#include "WidgetLookup.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QDir>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStyle>
#include <QTabWidget>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <functional>
#include <gtest/gtest.h>

using namespace Qt::StringLiterals;
using wirs::Field;
using wirs::test::child;

namespace {

// One register row as text, one member per stored field. An empty `QString` leaves the club blank.
struct Player {
    QString id, firstName, surname, wk, district, club;
};

// Five fixture players. The lower-case surname and the Polish letters exercise the case and letter
// rules checked below. In surname order they run 00017, 00901, 90001, 00900, 90002, which differs
// from identifier order.
const Player Players[] = {
    {u"00017"_s, u"Anna"_s, u"Kowalska"_s, u"12"_s, u"MA"_s, u"AZS Kraków"_s},
    {u"00900"_s, u"Joanna"_s, u"Nowak"_s, u"1.5"_s, u"DS"_s, QString()},
    {u"00901"_s, u"Jan"_s, u"kowalski"_s, u"1"_s, u"MA"_s, u"Orzeł"_s},
    {u"90001"_s, u"Andrzej"_s, u"Łoś"_s, u"3"_s, u"WP"_s, QString()},
    {u"90002"_s, u"Piotr"_s, u"Zieliński"_s, u"18"_s, u"SL"_s, QString()},
};

// Background expected on every column title that does not order the view.
const QColor TitleColour(252, 231, 199);
// Background expected on the one title whose index orders the view.
const QColor SortTitleColour(252, 231, 103);

// Each test gets its own environment, settings file and prompter, so no state carries over between
// tests apart from the current folder and the alias list, which the destructor resets.
class RegisterWindowTest : public ::testing::Test {
protected:
    // `previousDir` is taken in the initializer, before anything changes the current folder.
    RegisterWindowTest() : previousDir(QDir::currentPath())
    {
        directory = env.makeDir(u"ZOZA"_s);
        // Writes a settings file in INI form with CRLF line ends: key `BazaZOZA` names the
        // register folder and key `BazaLokalna` names a second, separate folder.
        env.writeSettings(u"[Kartoteki]\r\nBazaZOZA="_s + directory + u"\r\nBazaLokalna="_s +
                          env.makeDir(u"LOK"_s) + u"\r\n"_s);
    }
    ~RegisterWindowTest() override
    {
        // The window goes first, so it closes while its folder and aliases still exist. Only then
        // is the folder restored and the alias list emptied.
        window.reset();
        QDir::setCurrent(previousDir);
        wirs::aliases::clear();
    }

    // Creates the register in `directory` and appends each player through a separate table object.
    // Posts are not checked here, and the club may be posted empty.
    void storePlayers(std::initializer_list<Player> players)
    {
        wirs::RegisterTable::create(directory);
        wirs::RegisterTable table;
        table.open(directory);
        for (const Player &p : players) {
            table.append();
            table.setFieldText(int(Field::ID), p.id);
            table.setFieldText(int(Field::IMIE), p.firstName);
            table.setFieldText(int(Field::NAZWISKO), p.surname);
            table.setFieldText(int(Field::WK), p.wk);
            table.setFieldText(int(Field::OKREG), p.district);
            table.setFieldText(int(Field::KLUB), p.club);
            table.post();
        }
    }

    // The window up, active and on screen, so that focus moves as for a user.
    void openWindow()
    {
        // The setup is read with no arguments and the window is built in the register folder, so
        // any relative path resolves there.
        ASSERT_TRUE(QDir::setCurrent(directory));
        window = std::make_unique<regista::RegisterWindow>(regista::readRegistaSetup({}));
        window->show();
        window->activateWindow();
        // Waiting until the window is active lets focus and key events reach the widgets as they
        // would for a user.
        ASSERT_TRUE(QTest::qWaitForWindowActive(window.get()));
        // Keys the tests send to the grid feed its typed search, which needs the grid to hold
        // focus.
        grid()->setFocus();
    }

    wirs::RegisterTable &table() { return window->registerTable(); }
    // Widgets are found by object name; these names are the ones the window gives its controls.
    QTableView *grid() { return child<QTableView>(window.get(), u"DBGrid1"_s); }
    QTabWidget *pages() { return child<QTabWidget>(window.get(), u"PageControl1"_s); }
    QString count() { return child<QLabel>(window.get(), u"laCount"_s)->text(); }
    // Reads the identifier of the table's current record, not of the grid's selection.
    QString currentId() { return table().fieldText(int(Field::ID)); }
    template <typename T> T *control(const QString &name) { return child<T>(window.get(), name); }
    void click(const QString &buttonName)
    {
        QTest::mouseClick(control<QAbstractButton>(buttonName), Qt::LeftButton);
    }
    // Clicks 4 pixels into the title of `field`, half way down the header. This relies on the
    // column index equalling the `Field` value. `sectionViewportPosition` allows for horizontal
    // scrolling.
    void clickTitle(Field field)
    {
        QHeaderView *header = grid()->horizontalHeader();
        const int column = static_cast<int>(field);
        QTest::mouseClick(header->viewport(), Qt::LeftButton, {},
                          QPoint(header->sectionViewportPosition(column) + 4, header->height() / 2));
    }
    // Reads the background the model gives the title, which is the colour the header paints.
    QColor titleColour(Field field)
    {
        return grid()
            ->model()
            ->headerData(int(field), Qt::Horizontal, Qt::BackgroundRole)
            .value<QBrush>()
            .color();
    }
    // Replaces a text box's content as the user would.
    void typeInto(const QString &name, const QString &text)
    {
        // Select all and then Delete empties the box through key events, so the box reacts as it
        // would to a user. An empty `text` leaves the box cleared, which is how the tests blank a
        // field.
        auto *edit = control<QLineEdit>(name);
        edit->setFocus();
        edit->selectAll();
        QTest::keyClick(edit, Qt::Key_Delete);
        // Typed letter by letter where the test keyboard has the keys, else pasted.
        if (std::all_of(text.begin(), text.end(), [](QChar c) { return c.unicode() < 128; }))
            QTest::keyClicks(edit, text);
        else
            edit->insert(text);
    }
    // Walks the table by position from 0 to `recordCount`, so the list follows the current filter
    // and index order.
    QList<QString> visibleIds()
    {
        QList<QString> ids;
        for (int i = 0; i < table().recordCount(); ++i)
            ids << table().textAt(i, int(Field::ID));
        return ids;
    }

    // Declared first, so it is built before the formats and the prompter and destroyed after them.
    wirs::test::TestEnvironment env;
    wirs::ScopedProcessFormats formats{wirs::Program::Regista};
    // Holds the queued answers. Tests that expect no dialog check that `prompts()` is empty.
    wirs::test::ScriptedPrompter prompter;
    QString previousDir;
    QString directory;
    // Null until `openWindow`. It is reset in the destructor before the folder is restored.
    std::unique_ptr<regista::RegisterWindow> window;
};

// The window opens on page 0 with no index name set, which is identifier order, and with every
// title in the plain colour.
TEST_F(RegisterWindowTest, ComesUpOnTheGridInIdentifierOrderWithTheRecordCount)
{
    storePlayers({Players[0], Players[1], Players[2], Players[3], Players[4]});
    openWindow();
    EXPECT_EQ(pages()->currentIndex(), 0);
    EXPECT_EQ(count(), u"5"_s);
    EXPECT_EQ(table().indexName(), QString());
    for (int field = 0; field < wirs::FieldCount; ++field)
        EXPECT_EQ(titleColour(Field(field)), TitleColour) << field;
    // Every tool button shows an icon and its hint.
    for (const QString &name :
         {u"sbImport"_s, u"sbExport"_s, u"SpeedButton1"_s, u"nbFirst"_s, u"nbRefresh"_s}) {
        auto *button = control<QToolButton>(name);
        ASSERT_TRUE(button);
        EXPECT_FALSE(button->icon().isNull()) << name.toStdString();
        EXPECT_FALSE(button->toolTip().isEmpty()) << name.toStdString();
    }
    EXPECT_TRUE(prompter.prompts().isEmpty());
}

// Players another program or station stored appear when the view is read afresh, and the count
// follows them.
TEST_F(RegisterWindowTest, TheRecordCountFollowsTheViewWhenItIsReadAfresh)
{
    storePlayers({Players[0], Players[1]});
    openWindow();
    EXPECT_EQ(count(), u"2"_s);
    // A second table on the same folder stands in for another station. The window sees its records
    // only after the refresh button reads the view again.
    wirs::RegisterTable other;
    other.open(directory);
    for (const Player &p : {Players[2], Players[3]}) {
        other.append();
        other.setFieldText(int(Field::ID), p.id);
        other.setFieldText(int(Field::IMIE), p.firstName);
        other.setFieldText(int(Field::NAZWISKO), p.surname);
        other.setFieldText(int(Field::WK), p.wk);
        ASSERT_TRUE(other.post());
    }
    click(u"nbRefresh"_s);
    EXPECT_EQ(table().recordCount(), 4);
    EXPECT_EQ(count(), u"4"_s);
}

TEST_F(RegisterWindowTest, ALargerWindowGivesItsRoomToTheGrid)
{
    storePlayers({Players[0], Players[1], Players[2], Players[3], Players[4]});
    openWindow();
    // The design size is also the minimum size.
    EXPECT_EQ(window->size(), QSize(731, 529));
    EXPECT_EQ(window->minimumSize(), QSize(731, 529));
    // Every title shows whole; the first name, the surname and the club take a wider grid.
    const auto checkTitles = [this] {
        const QHeaderView *titles = grid()->horizontalHeader();
        // Each title needs its text width plus a header margin on each side.
        const int margin = titles->style()->pixelMetric(QStyle::PM_HeaderMargin, nullptr, titles);
        for (int column = 0; column < wirs::FieldCount; ++column) {
            const QString title = grid()->model()->headerData(column, Qt::Horizontal).toString();
            EXPECT_GE(grid()->columnWidth(column),
                      titles->fontMetrics().horizontalAdvance(title) + 2 * margin)
                << title.toStdString();
        }
    };
    // The three name columns are the ones expected to take the extra width.
    const auto namesWidth = [this] {
        return grid()->columnWidth(int(Field::IMIE)) + grid()->columnWidth(int(Field::NAZWISKO)) +
               grid()->columnWidth(int(Field::KLUB));
    };
    checkTitles();
    const QSize before = grid()->size();
    const int namesBefore = namesWidth();
    window->resize(1400, 1000);
    // Processes pending events so the layout applies the new size before anything is measured.
    QCoreApplication::processEvents();
    EXPECT_GT(grid()->width(), before.width());
    EXPECT_GT(grid()->height(), before.height());
    EXPECT_GT(namesWidth(), namesBefore);
    checkTitles();
    int columns = 0;
    for (int column = 0; column < wirs::FieldCount; ++column)
        columns += grid()->columnWidth(column);
    // The columns fill the viewport exactly: a larger window leaves no blank strip to the right of
    // the last column.
    EXPECT_EQ(columns, grid()->viewport()->width());
    window->resize(400, 300);
    // A request below the minimum is clamped, so the size stays 731 by 529.
    EXPECT_EQ(window->size(), QSize(731, 529)) << "the design's size is the least";
}

TEST_F(RegisterWindowTest, AClickOnATitleSortsByItsIndexAndHighlightsIt)
{
    storePlayers({Players[0], Players[1], Players[2], Players[3], Players[4]});
    openWindow();
    // Records 00900 as current first, so that the next step can check that the current record
    // survives the re-sort.
    table().locate(u"ID"_s, u"00900"_s);
    clickTitle(Field::NAZWISKO);
    // The index named "NA" orders the view by surname; the expected order matches the one listed
    // for `Players`.
    EXPECT_EQ(table().indexName(), u"NA"_s);
    EXPECT_EQ(titleColour(Field::NAZWISKO), SortTitleColour);
    EXPECT_EQ(titleColour(Field::ID), TitleColour);
    EXPECT_EQ(currentId(), u"00900"_s); // the current record stays current
    EXPECT_EQ(visibleIds(), (QList<QString>{u"00017"_s, u"00901"_s, u"90001"_s, u"00900"_s, u"90002"_s}));

    clickTitle(Field::OKREG);
    EXPECT_EQ(table().indexName(), u"OG"_s);
    EXPECT_EQ(titleColour(Field::OKREG), SortTitleColour);
    EXPECT_EQ(titleColour(Field::NAZWISKO), TitleColour);

    // The club has no index: the highlight goes, the order stays.
    clickTitle(Field::KLUB);
    // A title without an index leaves the previous index in place but removes every highlight.
    EXPECT_EQ(table().indexName(), u"OG"_s);
    for (int field = 0; field < wirs::FieldCount; ++field)
        EXPECT_EQ(titleColour(Field(field)), TitleColour) << field;
}

TEST_F(RegisterWindowTest, TypingOverTheGridFindsPlayersAndShowsTheBuffer)
{
    storePlayers({Players[0], Players[1], Players[2], Players[3], Players[4]});
    openWindow();
    auto *typed = control<QLabel>(u"Label14"_s);
    // The view starts in surname order, so the next step can show that digits switch it back to
    // identifier order.
    clickTitle(Field::NAZWISKO);

    // Digits search by identifier: the view goes to the identifier index, whose title is
    // highlighted. "900" lands on 90001, the first identifier beginning with those digits.
    QTest::keyClicks(grid(), u"900"_s);
    EXPECT_EQ(typed->text(), u"900"_s);
    EXPECT_EQ(table().indexName(), QString());
    EXPECT_EQ(titleColour(Field::ID), SortTitleColour);
    EXPECT_EQ(currentId(), u"90001"_s);
    // Shortening the buffer to "90" still matches 90001, so the current record does not move.
    QTest::keyClick(grid(), Qt::Key_Backspace);
    EXPECT_EQ(typed->text(), u"90"_s);
    EXPECT_EQ(currentId(), u"90001"_s);
    // Escape clears the buffer and keeps the record it found.
    QTest::keyClick(grid(), Qt::Key_Escape);
    EXPECT_TRUE(typed->text().isEmpty());
    EXPECT_EQ(currentId(), u"90001"_s);

    // Letters switch the view to the surname index and show in capitals. "KOW" lands on 00017, the
    // first surname in that order to begin with those letters.
    QTest::keyClicks(grid(), u"kow"_s);
    EXPECT_EQ(typed->text(), u"KOW"_s);
    EXPECT_EQ(table().indexName(), u"NA"_s);
    EXPECT_EQ(currentId(), u"00017"_s);
    QTest::keyClick(grid(), Qt::Key_Escape);

    // The test expects Alt+L to add "Ł" to the buffer and land on 90001.
    QTest::keyClick(grid(), Qt::Key_L, Qt::AltModifier);
    EXPECT_EQ(typed->text(), u"Ł"_s);
    EXPECT_EQ(currentId(), u"90001"_s);

    // Return clears the buffer and opens page 1 on the current record.
    QTest::keyClick(grid(), Qt::Key_Return);
    EXPECT_TRUE(typed->text().isEmpty());
    EXPECT_EQ(pages()->currentIndex(), 1);
    EXPECT_TRUE(prompter.prompts().isEmpty());
}

TEST_F(RegisterWindowTest, ARecordThatFailsTheRulesStaysInEditingWithTheFocusOnItsField)
{
    storePlayers({Players[0], Players[1]});
    openWindow();
    // Return opens the first record in identifier order, 00017.
    QTest::keyClick(grid(), Qt::Key_Return);
    ASSERT_EQ(pages()->currentIndex(), 1);
    EXPECT_EQ(control<QLineEdit>(u"dbeNazwisko"_s)->text(), u"Kowalska"_s);

    typeInto(u"dbeNazwisko"_s, QString());
    // Focus moves away from the blank surname before the post, so the test can check that a
    // refused post brings focus back to the field at fault.
    control<QWidget>(u"dbeKlub"_s)->setFocus();
    click(u"nbPost"_s);
    // The refused record stays in Edit state, and no message is shown.
    EXPECT_EQ(table().state(), wirs::RegisterTable::State::Edit);
    EXPECT_EQ(QApplication::focusWidget(), control<QWidget>(u"dbeNazwisko"_s));
    EXPECT_TRUE(prompter.prompts().isEmpty());

    // Mended, the record is stored with its district in capitals and its name capitalised.
    typeInto(u"dbeNazwisko"_s, u"nowak-kowalska"_s);
    // The spaces around the club are trimmed when the record is stored, and the edit box then
    // shows the stored value.
    typeInto(u"dbeKlub"_s, u"  AZS  "_s);
    click(u"nbPost"_s);
    EXPECT_EQ(table().state(), wirs::RegisterTable::State::Browse);
    const std::optional<wirs::PlayerRecord> stored = table().findById(u"00017");
    ASSERT_TRUE(stored);
    EXPECT_EQ((*stored)[Field::NAZWISKO], u"Nowak-Kowalska"_s);
    EXPECT_EQ((*stored)[Field::KLUB], u"AZS"_s);
    EXPECT_EQ(control<QLineEdit>(u"dbeKlub"_s)->text(), u"AZS"_s);
}

// A command that needs the register as stored does not run beside a record the rules refuse:
// the director is taken to the field to mend, as at any refused post.
TEST_F(RegisterWindowTest, ImportAndSearchWaitForARecordTheRulesRefuse)
{
    storePlayers({Players[0], Players[1]});
    openWindow();
    // Two commands that should each be held back by a pending record the rules refuse.
    const struct {
        const char *what;
        std::function<void()> command;
    } commands[] = {
        {"import", [this] { control<QAction>(u"Importujpliktekstowy1"_s)->trigger(); }},
        {"search", [this] { click(u"bbSearch"_s); }},
    };
    for (const auto &c : commands) {
        SCOPED_TRACE(c.what);
        // The previous pass left focus on the surname box, so the grid takes it back before
        // Return.
        grid()->setFocus();
        QTest::keyClick(grid(), Qt::Key_Return);
        ASSERT_EQ(pages()->currentIndex(), 1);
        typeInto(u"dbeNazwisko"_s, QString());
        // The commands start from the search page, and the check that follows expects the window
        // to return to page 1.
        pages()->setCurrentIndex(2);
        c.command();
        EXPECT_EQ(table().state(), wirs::RegisterTable::State::Edit);
        EXPECT_EQ(pages()->currentIndex(), 1);
        EXPECT_EQ(QApplication::focusWidget(), control<QWidget>(u"dbeNazwisko"_s));
        EXPECT_TRUE(prompter.prompts().isEmpty()) << "no file dialog, no message";
        // Cancelling drops the blank surname, so each pass starts from the stored record.
        table().cancel();
    }
    EXPECT_EQ((*table().findById(u"00017"))[Field::NAZWISKO], u"Kowalska"_s);
}

TEST_F(RegisterWindowTest, ANewRecordGetsTheNextIdentifierAndADuplicateIsReported)
{
    storePlayers({Players[0], Players[3]});
    openWindow();
    click(u"bbNew"_s);
    EXPECT_EQ(pages()->currentIndex(), 1);
    EXPECT_EQ(table().state(), wirs::RegisterTable::State::Insert);
    // 90002 is one above the largest stored identifier, 90001.
    EXPECT_EQ(control<QLineEdit>(u"dbeID"_s)->text(), u"90002"_s);
    EXPECT_EQ(QApplication::focusWidget(), control<QWidget>(u"dbeImie"_s));

    typeInto(u"dbeImie"_s, u"ewa"_s);
    typeInto(u"dbeNazwisko"_s, u"lis"_s);
    auto *wk = control<QComboBox>(u"dbeWK"_s);
    wk->setFocus();
    // Down from no selection picks the first entry in each box.
    QTest::keyClick(wk, Qt::Key_Down); // the first coefficient, 0
    auto *district = control<QComboBox>(u"dbeOkreg"_s);
    district->setFocus();
    QTest::keyClick(district, Qt::Key_Down);
    // "17" is padded to 00017 and clashes with a stored record. The queued Ok answers the
    // duplicate message, and the record stays in Insert.
    typeInto(u"dbeID"_s, u"17"_s);
    prompter.answerMessage(wirs::PromptButton::Ok);
    click(u"nbPost"_s);
    EXPECT_EQ(prompter.messageTexts(), QStringList{u"Taki identyfikator już istnieje"_s});
    EXPECT_EQ(table().state(), wirs::RegisterTable::State::Insert);

    typeInto(u"dbeID"_s, u"18"_s);
    click(u"nbPost"_s);
    EXPECT_EQ(table().state(), wirs::RegisterTable::State::Browse);
    // "18" is stored padded to five digits as 00018, with the first name capitalised.
    const std::optional<wirs::PlayerRecord> stored = table().findById(u"00018");
    ASSERT_TRUE(stored);
    EXPECT_EQ((*stored)[Field::IMIE], u"Ewa"_s);
    EXPECT_EQ((*stored)[Field::WK], u"0"_s);
    EXPECT_EQ(count(), u"3"_s);
}

TEST_F(RegisterWindowTest, NoNewRecordOnceTheIdentifiersAreUsedUp)
{
    // 99999 leaves no higher identifier to hand out.
    storePlayers({{u"99999"_s, u"Ostatni"_s, u"Gracz"_s, u"1"_s, u"MA"_s, QString()}});
    openWindow();
    // The answer is queued before the click because the warning waits for it.
    prompter.answerMessage(wirs::PromptButton::Ok);
    click(u"bbNew"_s);
    ASSERT_EQ(prompter.prompts().size(), 1);
    EXPECT_EQ(prompter.prompts().front().icon, wirs::PromptIcon::Warning);
    // The warning names the highest identifier in use.
    EXPECT_TRUE(prompter.prompts().front().text.contains(u"99999"_s));
    EXPECT_NE(table().state(), wirs::RegisterTable::State::Insert);
}

TEST_F(RegisterWindowTest, TheSearchPageNarrowsTheViewByTheRulesOfEachBox)
{
    storePlayers({Players[0], Players[1], Players[2], Players[3], Players[4]});
    openWindow();
    pages()->setCurrentIndex(2);
    struct Case {
        const char16_t *box;
        QString text;
        QList<QString> ids;
    };
    // Each box matches by its own rule. The first name matches at the start only; the surname
    // matches anywhere, ignoring case for a to z only; Polish letters must match exactly. "90" in
    // the identifier box matches anywhere in four of the five identifiers.
    const Case cases[] = {
        {u"edImie", u"AN"_s, {u"00017"_s, u"90001"_s}},      // at the start: not Joanna
        {u"edNazwisko", u"SKI"_s, {u"00901"_s, u"90002"_s}}, // contained, a to z in any case
        {u"edNazwisko", u"ł"_s, {}},                         // a small Polish letter is not Ł
        {u"edKlub", u"krakÓw"_s, {}},                        // Ó is not ó
        {u"edID", u"90"_s, {u"00900"_s, u"00901"_s, u"90001"_s, u"90002"_s}},
    };
    for (const Case &c : cases) {
        SCOPED_TRACE(QString::fromUtf16(c.box).toStdString());
        // Showing all records first makes each case filter the whole register.
        click(u"bbAll"_s);
        pages()->setCurrentIndex(2);
        typeInto(QString::fromUtf16(c.box), c.text);
        click(u"bbSearch"_s);
        EXPECT_EQ(pages()->currentIndex(), 0);
        EXPECT_EQ(visibleIds(), c.ids);
        EXPECT_EQ(count(), QString::number(c.ids.size()));
    }

    // The coefficient 1 also shows 1.5, 12 and 18; Enter on the page searches.
    click(u"bbAll"_s);
    pages()->setCurrentIndex(2);
    auto *wk = control<QComboBox>(u"edWK"_s);
    // The expected identifiers are the four whose coefficient text begins with 1; 90001, with 3,
    // is left out.
    wk->setCurrentIndex(wk->findText(u"1"_s));
    wk->setFocus();
    QTest::keyClick(wk, Qt::Key_Return);
    EXPECT_EQ(visibleIds(), (QList<QString>{u"00017"_s, u"00900"_s, u"00901"_s, u"90002"_s}));

    click(u"bbAll"_s);
    EXPECT_EQ(count(), u"5"_s);
    // Showing all also clears every search box, including the two yes/no boxes whose second entry
    // is "T".
    EXPECT_EQ(wk->currentIndex(), -1);
    for (const QString &name : {u"edZnizka"_s, u"edSkladka"_s}) {
        auto *box = control<QComboBox>(name);
        EXPECT_EQ(box->currentIndex(), -1);
        EXPECT_EQ(box->count(), 2);
        EXPECT_EQ(box->itemText(1), u"T"_s);
    }
    EXPECT_TRUE(prompter.prompts().isEmpty());
}

TEST_F(RegisterWindowTest, ExportWritesTheFilteredViewInItsOrderAndEndsOnTheLastRecord)
{
    storePlayers({Players[0], Players[1], Players[2], Players[3], Players[4]});
    openWindow();
    // The export follows the surname index and the filter on "o", which drops 90002.
    clickTitle(Field::NAZWISKO);
    pages()->setCurrentIndex(2);
    typeInto(u"edNazwisko"_s, u"o"_s);
    click(u"bbSearch"_s);

    const QString path = env.filePath(u"eksport"_s);
    prompter.answerSaveFile(path);
    click(u"sbExport"_s);
    // The default extension is added to a name without one.
    const QByteArray expected = "PID;IMIE;NAZWISKO;WK;OKREG;INFO;KLUB;ZNIZKA;SKLADKA\r\n"
                                "00017;Anna;Kowalska;12.0;MA;;\"AZS Krak\xF3w\";;\r\n"
                                "00901;Jan;kowalski;1.0;MA;;Orze\xB3;;\r\n"
                                "90001;Andrzej;\xA3o\x9C;3.0;WP;;;;\r\n"
                                "00900;Joanna;Nowak;1.5;DS;;;;\r\n";
    EXPECT_EQ(env.readFile(path + u".csv"_s).toStdString(), expected.toStdString());
    // After the export the current record is the last one in the view, 00900.
    EXPECT_EQ(currentId(), u"00900"_s);
    // The save dialog is the only prompt; the export asks for no confirmation.
    ASSERT_EQ(prompter.prompts().size(), 1);
    EXPECT_EQ(prompter.prompts().front().kind, wirs::test::ScriptedPrompter::Kind::SaveFile);
}

// What the export writes, the import's reader splits back into the same fields.
TEST_F(RegisterWindowTest, ExportedLinesReadBackAsTheSameRecords)
{
    storePlayers({Players[0], Players[1], Players[2], Players[3], Players[4]});
    openWindow();
    const QString path = env.filePath(u"baza.csv"_s);
    prompter.answerSaveFile(path);
    click(u"sbExport"_s);
    // Decodes the export with the register's code page and splits it into lines, dropping the
    // empty piece after the last CRLF.
    const QStringList lines =
        wirs::cp1250::toUnicode(env.readFile(path)).split(u"\r\n"_s, Qt::SkipEmptyParts);
    // The header plus one line for each of the five records.
    ASSERT_EQ(lines.size(), 6);
    EXPECT_TRUE(regista::InterchangeLine::isHeader(lines[0]));
    for (int i = 1; i < lines.size(); ++i) {
        const QStringList fields = regista::InterchangeLine::split(lines[i]);
        // With no index or filter, line i holds the record at position i - 1.
        const wirs::PlayerRecord stored = table().recordAt(i - 1);
        ASSERT_GE(fields.size(), wirs::FieldCount);
        for (int field = 0; field < wirs::FieldCount; ++field) {
            // The coefficient is compared as a number, because the export writes 12 as "12.0".
            if (field == int(Field::WK))
                EXPECT_EQ(fields[field].toDouble(), stored[field].toDouble());
            else
                EXPECT_EQ(fields[field], stored[field]) << lines[i].toStdString();
        }
    }
}

TEST_F(RegisterWindowTest, AnExportThatCannotBeWrittenSaysWhyAndLeavesTheOldFile)
{
    storePlayers({Players[0]});
    openWindow();
    // A folder already exists at the chosen name, so the file cannot be written there.
    const QString blocked = env.makeDir(u"zablokowany.csv"_s); // a folder where the file should be
    prompter.answerSaveFile(blocked);
    prompter.answerMessage(wirs::PromptButton::Ok);
    click(u"sbExport"_s);
    // The second prompt is the error, after the save dialog. It names the file, and the folder is
    // left in place.
    ASSERT_EQ(prompter.prompts().size(), 2);
    EXPECT_EQ(prompter.prompts()[1].icon, wirs::PromptIcon::Error);
    EXPECT_TRUE(prompter.prompts()[1].text.contains(u"zablokowany.csv"_s));
    EXPECT_TRUE(QFileInfo(blocked).isDir());
}

TEST_F(RegisterWindowTest, ClosingWithARecordTheRulesRefuseAsksBeforeDroppingIt)
{
    storePlayers({Players[0]});
    openWindow();
    QTest::keyClick(grid(), Qt::Key_Return);
    typeInto(u"dbeNazwisko"_s, QString());

    // A No answer keeps the window open, in Edit, on the field to mend, with the register alias
    // still registered.
    prompter.answerMessage(wirs::PromptButton::No);
    EXPECT_FALSE(window->close());
    ASSERT_EQ(prompter.prompts().size(), 1);
    EXPECT_EQ(prompter.prompts()[0].buttons, wirs::PromptButtons::YesNo);
    EXPECT_TRUE(window->isVisible());
    EXPECT_EQ(pages()->currentIndex(), 1);
    EXPECT_EQ(QApplication::focusWidget(), control<QWidget>(u"dbeNazwisko"_s));
    EXPECT_EQ(table().state(), wirs::RegisterTable::State::Edit);
    EXPECT_TRUE(wirs::aliases::directory(u"BazaZOZA"_s).has_value());

    // A Yes answer drops the change, closes the window and removes the alias.
    prompter.answerMessage(wirs::PromptButton::Yes);
    EXPECT_TRUE(window->close());
    EXPECT_EQ(prompter.prompts().size(), 2);
    EXPECT_EQ(table().findById(u"00017").value()[Field::NAZWISKO], u"Kowalska"_s);
    EXPECT_FALSE(wirs::aliases::directory(u"BazaZOZA"_s).has_value());
}

TEST_F(RegisterWindowTest, ClosingStoresAGoodPendingRecordWithoutAsking)
{
    storePlayers({Players[0]});
    openWindow();
    QTest::keyClick(grid(), Qt::Key_Return);
    typeInto(u"dbeImie"_s, u"Ania"_s);
    // A record that passes the rules is posted when the window closes, and a separate table on the
    // folder sees it.
    EXPECT_TRUE(window->close());
    EXPECT_TRUE(prompter.prompts().isEmpty());
    wirs::RegisterTable reopened;
    reopened.open(directory);
    EXPECT_EQ(reopened.findById(u"00017").value()[Field::IMIE], u"Ania"_s);
}

// A register on a folder that cannot be written is browsed as any other, and offers nothing that
// would only be refused.
TEST_F(RegisterWindowTest, AReadOnlyRegisterIsBrowsedAndOffersNoChange)
{
    storePlayers({Players[0], Players[1], Players[2]});
    {
        // Both guards last only while the window opens. The table stays read-only after they are
        // gone, so read-only mode is decided when the register is opened.
        wirs::test::ReadOnlyFolder readOnly(env.path(), directory);
        wirs::test::OrdinaryUser user;
        openWindow();
    }
    EXPECT_TRUE(table().isReadOnly());
    EXPECT_EQ(window->windowTitle(), u"Baza nazwisk dla Wirsa (tylko do odczytu)"_s);
    EXPECT_EQ(table().recordCount(), 3);
    grid()->setFocus();
    // Typed search still works: "009" lands on 00900.
    QTest::keyClicks(grid(), u"009"_s);
    EXPECT_EQ(currentId(), u"00900"_s);
    EXPECT_TRUE(control<QLineEdit>(u"dbeImie"_s)->isReadOnly());
    EXPECT_FALSE(control<QComboBox>(u"dbeWK"_s)->isEnabled());
    EXPECT_FALSE(control<QPushButton>(u"bbNew"_s)->isEnabled());
    for (const QString &button : {u"nbInsert"_s, u"nbDelete"_s, u"nbEdit"_s, u"nbPost"_s})
        EXPECT_FALSE(control<QToolButton>(button)->isEnabled()) << button.toStdString();
    // Moving between records stays enabled, while every control that would change a record is
    // disabled.
    EXPECT_TRUE(control<QToolButton>(u"nbNext"_s)->isEnabled());
    EXPECT_TRUE(prompter.prompts().isEmpty());
}

} // namespace
