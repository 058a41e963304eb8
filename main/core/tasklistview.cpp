#include "main/core/tasklistview.h"

#include <QHeaderView>
#include <QListView>
#include <QPalette>
#include <QStandardItemModel>
#include <QStyle>
#include <QTreeView>

namespace kv {

namespace {
constexpr int kGhostRole = Qt::UserRole + 1;
}  // namespace

TaskListView::TaskListView(QWidget* parent) : QStackedWidget(parent) {
    model_ = new QStandardItemModel(this);
    report_ = new QTreeView(this);
    report_->setObjectName(QStringLiteral("report"));
    report_->setModel(model_);
    report_->setRootIsDecorated(false);
    report_->setUniformRowHeights(true);
    report_->setSelectionMode(QAbstractItemView::SingleSelection);
    report_->setSelectionBehavior(QAbstractItemView::SelectRows);
    report_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    report_->setSortingEnabled(false);
    report_->header()->setStretchLastSection(false);
    report_->header()->setMinimumSectionSize(0);
    report_->header()->setSectionsClickable(true);
    report_->setIconSize(QSize(16, 16));
    icons_ = new QListView(this);
    icons_->setObjectName(QStringLiteral("icons"));
    icons_->setModel(model_);
    icons_->setSelectionModel(report_->selectionModel());
    icons_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    icons_->setWordWrap(true);
    icons_->setResizeMode(QListView::Adjust);
    addWidget(report_);
    addWidget(icons_);

    connect(report_->header(), &QHeaderView::sectionClicked, this, &TaskListView::clickHeading);
    for (QAbstractItemView* v : {static_cast<QAbstractItemView*>(report_), static_cast<QAbstractItemView*>(icons_)}) {
        connect(v, &QAbstractItemView::doubleClicked, this, [this](const QModelIndex& i) {
            if (i.isValid()) emit rowDoubleClicked(i.row());
        });
    }
    // A click, or moving the selection with the keys, chooses the row.
    connect(report_->selectionModel(), &QItemSelectionModel::currentRowChanged, this,
            [this](const QModelIndex& current, const QModelIndex&) {
                if (current.isValid()) emit rowClicked(current.row());
            });
}

void TaskListView::setColumns(const QStringList& keys, const QStringList& headings) {
    keys_ = keys;
    model_->setColumnCount(int(keys.size()));
    model_->setHorizontalHeaderLabels(headings);
}

void TaskListView::clearItems() { model_->removeRows(0, model_->rowCount()); }

void TaskListView::addItem(const QStringList& texts, bool ghosted) {
    QList<QStandardItem*> row;
    const QColor grey = palette().color(QPalette::Disabled, QPalette::Text);
    for (int c = 0; c < int(keys_.size()); ++c) {
        auto* item = new QStandardItem(c < texts.size() ? texts[c] : QString());
        item->setEditable(false);
        // The text and its first three sub-items in the grey-text colour.
        if (ghosted && c <= 3) item->setForeground(grey);
        row << item;
    }
    if (!row.isEmpty()) {
        row[0]->setData(ghosted, kGhostRole);
        row[0]->setData(view_ == View::LargeIcons ? large_ : small_, Qt::DecorationRole);
    }
    model_->appendRow(row);
}

int TaskListView::count() const { return model_->rowCount(); }

QString TaskListView::text(int row, int column) const {
    const QStandardItem* item = model_->item(row, column);
    return item ? item->text() : QString();
}

bool TaskListView::isGhosted(int row) const {
    const QStandardItem* item = model_->item(row, 0);
    return item && item->data(kGhostRole).toBool();
}

int TaskListView::rowOf(const QString& key, const QString& value) const {
    const int c = columnOf(key);
    for (int r = 0; r < count(); ++r)
        if (text(r, c) == value) return r;
    return -1;
}

void TaskListView::sortBy(int column, Qt::SortOrder order) {
    sortColumn_ = column;
    sortOrder_ = order;
    model_->setSortRole(Qt::DisplayRole);
    model_->sort(column, order);
    report_->header()->setSortIndicatorShown(true);
    report_->header()->setSortIndicator(column, order);
}

void TaskListView::clickHeading(int column) { emit headingClicked(column); }

void TaskListView::setColumnWidths(const std::vector<int>& widths) {
    for (int c = 0; c < int(widths.size()); ++c) report_->setColumnWidth(c, widths[size_t(c)]);
}

int TaskListView::columnWidth(int column) const { return report_->columnWidth(column); }

// The report view fills the list; its own width may not be updated yet
// when the list has just been resized.
int TaskListView::innerWidth() const { return width() - 2 * report_->frameWidth(); }

bool TaskListView::fits(int column, const QString& text) const {
    // A cell draws its text inside the focus frame's margin on either side.
    const int margin = report_->style()->pixelMetric(QStyle::PM_FocusFrameHMargin, nullptr, report_) + 1;
    return report_->fontMetrics().horizontalAdvance(text) + 2 * margin <= columnWidth(column);
}

void TaskListView::setView(View view) {
    view_ = view;
    if (view == View::Report) {
        setCurrentWidget(report_);
    } else {
        icons_->setViewMode(view == View::LargeIcons ? QListView::IconMode : QListView::ListMode);
        icons_->setFlow(view == View::LargeIcons ? QListView::LeftToRight : QListView::TopToBottom);
        icons_->setWrapping(true);
        icons_->setIconSize(view == View::LargeIcons ? QSize(32, 32) : QSize(16, 16));
        setCurrentWidget(icons_);
    }
    const QIcon& icon = view == View::LargeIcons ? large_ : small_;
    for (int r = 0; r < count(); ++r) model_->item(r, 0)->setData(icon, Qt::DecorationRole);
}

void TaskListView::setIcons(const QIcon& small, const QIcon& large) {
    small_ = small;
    large_ = large;
}

void TaskListView::clickRow(int row) {
    if (row < 0 || row >= count()) return;
    const QModelIndex index = model_->index(row, 0);
    // A row that was already current still counts as clicked.
    const bool already = report_->selectionModel()->currentIndex() == index;
    report_->selectionModel()->setCurrentIndex(
        index, QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    if (already) emit rowClicked(row);
}

void TaskListView::deselectAll() {
    report_->selectionModel()->clearSelection();
    report_->selectionModel()->setCurrentIndex(QModelIndex(), QItemSelectionModel::NoUpdate);
}

int TaskListView::selectedRow() const {
    const QModelIndexList rows = report_->selectionModel()->selectedRows();
    return rows.isEmpty() ? -1 : rows.first().row();
}

}  // namespace kv
