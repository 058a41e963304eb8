// The task lists of the start dialog: rows of texts under keyed columns,
// shown as a report (details) or, for the existing tasks, as large or small
// icons. Sorting is by the shown text of one column. A ghosted row (a
// recent task whose file is missing) is drawn in the grey-text colour.
#pragma once

#include <QIcon>
#include <QStackedWidget>
#include <QStringList>
#include <vector>

class QListView;
class QStandardItemModel;
class QTreeView;

namespace kv {

class TaskListView : public QStackedWidget {
    Q_OBJECT
public:
    enum class View { Report, LargeIcons, SmallIcons };

    explicit TaskListView(QWidget* parent = nullptr);

    // Column keys and headings, in their order.
    void setColumns(const QStringList& keys, const QStringList& headings);
    int columnOf(const QString& key) const { return keys_.indexOf(key); }

    void clearItems();
    void addItem(const QStringList& texts, bool ghosted = false);
    int count() const;
    QString text(int row, int column) const;
    QString text(int row, const QString& key) const { return text(row, columnOf(key)); }
    bool isGhosted(int row) const;
    // The row whose column `key` shows `value`; -1 when none.
    int rowOf(const QString& key, const QString& value) const;

    // Sorts by the shown text of a column.
    void sortBy(int column, Qt::SortOrder order);
    int sortColumn() const { return sortColumn_; }
    Qt::SortOrder sortOrder() const { return sortOrder_; }

    // Widths of the report columns, in pixels; the list's inside width.
    void setColumnWidths(const std::vector<int>& widths);
    int columnWidth(int column) const;
    int innerWidth() const;
    // Whether `text` shows whole in a cell of the report column as wide as
    // it is now.
    bool fits(int column, const QString& text) const;

    void setView(View view);
    View view() const { return view_; }
    void setIcons(const QIcon& small, const QIcon& large);

    // What a user's click on a row does (selects it and tells so).
    void clickRow(int row);
    // What a click on a column heading does.
    void clickHeading(int column);
    void deselectAll();
    // The selected row; -1 when none.
    int selectedRow() const;

    QTreeView* report() const { return report_; }
    QListView* icons() const { return icons_; }

signals:
    void rowClicked(int row);
    void rowDoubleClicked(int row);
    void headingClicked(int column);

private:
    QStandardItemModel* model_ = nullptr;
    QTreeView* report_ = nullptr;
    QListView* icons_ = nullptr;
    QStringList keys_;
    View view_ = View::Report;
    QIcon small_, large_;
    int sortColumn_ = 0;
    Qt::SortOrder sortOrder_ = Qt::AscendingOrder;
};

}  // namespace kv
