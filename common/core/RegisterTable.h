#pragma once

#include "RegisterSchema.h"

#include <QObject>
#include <QString>
#include <QStringList>
#include <functional>
#include <memory>
#include <optional>

namespace wirs {

struct RowValues;

// A player register: the table BAZAI in the SQLite database BAZAI.DB of a register directory,
// or a table on a PostgreSQL server when the location is a connection URI. It works like a
// keyed table with a current record: the current view (index order and filter) is held in
// memory, every post or delete is one transaction written at once, and refresh() picks up what
// other programs posted meanwhile. A register on a server announces every change, and the view
// follows the other stations' changes by itself (after the record being edited is settled).
class RegisterTable : public QObject {
    Q_OBJECT
public:
    enum class State { Inactive, Browse, Edit, Insert };

    static constexpr char16_t DatabaseFileName[] = u"BAZAI.DB";
    static constexpr char16_t MarkerFileName[] = u"WERSJA.TXT";
    // Index names; the empty name is the primary index on ID.
    static QStringList indexNames();

    explicit RegisterTable(QObject *parent = nullptr);
    ~RegisterTable() override;

    // The database file of a directory (matched without regard to case), or empty.
    static QString databaseFile(const QString &directory);
    // Whether a location holds a register: a folder its database file, a server its table.
    // Throws DatabaseError when a server cannot be reached.
    static bool exists(const QString &location);
    // Creates the table in the directory unless one exists (an existing table is not touched),
    // then writes the marker file ("1.1" CR LF, read-only); on a server, the table with its
    // indexes, change trigger and version mark, refusing a table of another shape. Throws
    // DatabaseError.
    static void create(const QString &location);

    // Throws DatabaseError when the location holds no register or it cannot be read.
    // The view starts in identifier order on the first record; the filter setting is kept.
    void open(const QString &location);
    // Opens the directory that the alias names in this process.
    void openAlias(const QString &alias);
    void close();
    bool isOpen() const;
    QString directory() const; // the location as opened
    // The location for a person to read: a folder, or a server without its password.
    QString displayLocation() const;
    // A register that cannot be written (a read-only folder or file) opens read-only: it is
    // browsed and looked up in as usual, and edit, append, delete and bulk runs throw
    // DatabaseError of kind ReadOnly before anything changes.
    bool isReadOnly() const;
    // How many of the nine fields the stored table has (older registers have fewer).
    int storedFieldCount() const;
    // How long a write waits for another program's lock before it fails (5000 ms unless set).
    void setBusyTimeout(int milliseconds);

    // View.
    void selectIndex(const QString &indexName); // throws DatabaseError on an unknown name
    QString indexName() const;
    void setFilter(std::function<bool(const PlayerRecord &)> predicate);
    void setFiltered(bool on); // switching on re-evaluates every record; goes to the first
    bool isFiltered() const;
    void refresh(); // re-reads the table, keeps the current record where it can

    // Navigation over the visible records in view order. Moving, locating, changing the index
    // or the filter and refreshing first post a record being edited when it was changed (and
    // drop it when not); when that post is aborted, the table stays where it is.
    int recordCount() const;
    int position() const;      // 0-based, -1 when there is no record
    void moveTo(int position); // clamped
    void first();
    void last();
    void next(); // sets eof() past the last record
    void prior();
    bool eof() const;
    bool bof() const;

    // Makes the first matching record in view order current; false leaves it unchanged.
    bool locate(const QString &fieldName, const QString &value, LocateOptions options = {});
    // The stored record with exactly this identifier, whether or not the filter shows it, for
    // callers that must not move anybody's cursor: it moves nothing, posts or cancels nothing
    // and announces nothing. Sees records posted in an open bulk. Empty means the register does
    // not hold the player; a register that is not open cannot say, so it throws DatabaseError of
    // kind Closed (ask isOpen() first where a closed register is to be expected).
    std::optional<PlayerRecord> findById(QStringView id) const;
    // The highest identifier the register holds at this moment, asked of the database itself,
    // so with what other programs or stations stored since it was read; empty when it is empty.
    // Throws DatabaseError.
    QString highestStoredIdentifier() const;

    // The current record (the edit buffer while editing or appending).
    QString fieldText(int fieldPosition) const;
    QString fieldText(QStringView fieldName) const;
    double fieldNumber(int fieldPosition) const;
    PlayerRecord currentRecord() const;
    // Any visible record, for grids.
    QString textAt(int position, int fieldPosition) const;
    PlayerRecord recordAt(int position) const;

    // Editing. setFieldText cuts text to the field width; WK takes "." decimals and an empty
    // text leaves it empty. Throws DatabaseError outside editing or on a bad number.
    // edit() on an empty view starts a new record, as append() does.
    void edit();
    void append();
    void setFieldText(int fieldPosition, const QString &text);
    void setFieldText(QStringView fieldName, const QString &text);
    // True when stored (or nothing was being edited); false when the post guard or the post
    // error handler aborted silently (still editing). The stored record becomes current at its place in
    // the order; one that the filter rejects leaves the view.
    // Throws DatabaseError: "Field 'X' must have a value", a key violation, a disk error.
    bool post();
    void cancel();
    void deleteRecord(); // the current record; throws DatabaseError
    State state() const;

    // Many posts in one transaction (imports); commit or roll back with endBulk. A failed post
    // inside it undoes only that record. Records posted meanwhile follow the others in the
    // view until endBulk puts every record in index order. close() rolls back an open bulk.
    // A record being edited is posted first; when that post is refused, beginBulk throws.
    void beginBulk();
    void endBulk(bool commit);
    bool inBulk() const;

    // Writes inside a bulk that go past the cursor, for imports of many thousands of records:
    // no edit state, no post guard or error handler, no signal per record. The record is
    // checked as post() checks it (texts cut to the field widths, WK parsed, required fields)
    // and throws DatabaseError as post() does. What is stored is seen by findById() at once and
    // joins the view when the bulk ends. Throws when no bulk is open or a record is being edited.
    void bulkInsert(const PlayerRecord &record);
    // Replaces the stored record that carries `id` (which must not point into the table);
    // false when there is none.
    bool bulkUpdate(QStringView id, const PlayerRecord &record);
    // The text setFieldText would keep of `text`: cut to the field's width, WK in its shortest
    // decimal form. Throws DatabaseError on a coefficient that is not a number.
    static QString storedFieldText(int fieldPosition, const QString &text);

    // The two moments where a program decides rather than hears: the table waits for the
    // answer and acts on it, which a signal (any number of receivers, no result) cannot give.
    // Hence one callback each; every other moment is a signal below.
    //
    // Asked before every post, before the required fields are checked (so it may still fill
    // one in): false rejects the record silently, nothing is stored and editing goes on.
    void setPostGuard(std::function<bool()> guard);
    // Asked when a post fails: true turns the failure into a silent abort (still editing),
    // false lets the DatabaseError reach the caller.
    void setPostErrorHandler(std::function<bool(const DatabaseError &)> handler);
    // Asked when a new record's identifier turns out to be taken (another station stored it a
    // moment before): the identifier to store the record under instead, tried at once; an
    // empty answer lets the duplicate fail the post as usual.
    void setIdentifierRenewer(std::function<QString(const QString &taken)> renewer);

Q_SIGNALS:
    void opened();   // the view stands on the first record
    void appended(); // a new empty record is being edited (after append, or edit on nothing)
    void posted();   // after a record was stored
    void deleted();  // after the current record was deleted

    // Each change of the visible records is announced before it is made and reported after,
    // so that a model over the table can follow it.
    void viewAboutToBeReset();
    void viewReset();                 // order, filter or content changed as a whole
    void recordChanged(int position); // one visible record changed in place
    void recordAboutToBeInserted(int position);
    void recordInserted(int position);
    void recordAboutToBeRemoved(int position);
    void recordRemoved(int position);
    void currentChanged(int position);
    void stateChanged(wirs::RegisterTable::State state);

private:
    struct Parts;

    void watchOtherStations();
    void otherStationChanged();
    void followOtherStations();

    bool isEditing() const;
    void requireOpen() const;
    void requireWritable() const;
    int currentRow() const;
    bool checkBrowseMode();
    void setState(State state);
    void setPosition(int position);
    void settlePosition(int position);
    void resetView(const std::function<int()> &change, int fallbackPosition);
    void load();
    void rebuildView();
    void reload(bool keepCurrent);
    int insertIntoView(int row);
    void removeFromView(int position);
    void dropStaleRows(QStringView id, int except);
    void applyInsert(const RowValues &values);
    void applyEdit(int row, const RowValues &values);
    void bulkLost();
    void requireBulkWrite() const;
    RowValues checkedValues(const PlayerRecord &record) const;
    void insertRenewingIdentifier(RowValues &values);
    void writeInBulk(const std::function<void()> &write);

    std::unique_ptr<Parts> d;
};

} // namespace wirs
