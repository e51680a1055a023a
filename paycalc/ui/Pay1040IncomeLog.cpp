/*
 * Shows a log of income events as a read-only two-column table with the sum in a label below it.
 * The constructor builds the model, table and footer, then LoadLog copies the description and
 * value of the events into the model, and FitGridHeight sizes the table to the number of rows.
 * That order matters, since the height is worked out from the rows already loaded. Nothing refers
 * to the log afterwards, so it need not outlive the constructor call.
 */
#include "paycalc/ui/Pay1040IncomeLog.h"

#include "core/types/SysUtils.h"
#include "paycalc/Pay1040Logic.h"
#include "paycheck/PayContribChanges.h"
#include "shell/forms/FormHelpers.h"

#include <QBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTableView>

using namespace Qt::Literals::StringLiterals;

TfrmFedIncomeLog::TfrmFedIncomeLog(QWidget* aOwner, const TPayIncomeEvents& aLog, const QString& aCaption)
    : TPELXBaseForm(aOwner, u"frmFedIncomeLog"_s)
{
    setWindowFlags(Qt::Dialog | Qt::WindowTitleHint | Qt::WindowCloseButtonHint);
    SetBorderStyle(bsSizeToolWin);
    setWindowTitle(aCaption.isEmpty() ? u"Income Log"_s : aCaption);
    resize(237, 250);
    // Parented to the form, which therefore deletes the model; the view only refers to it.
    FRows = new TColumnModel<TIncomeLogRow>(
        {TextColumn<TIncomeLogRow>(u"Item"_s, &TIncomeLogRow::Item),
         [] {
             auto c = Column<TIncomeLogRow>(u"Value"_s, [](const TIncomeLogRow& r) {
                 return FormatCurrencyText(r.Value.ToDouble(), 2);
             });
             c.Alignment = Qt::AlignRight | Qt::AlignVCenter;
             return c;
         }()},
        this);
    // A widget can have just one layout, so the base form's box layout is reused if there is one.
    auto* outer = qobject_cast<QBoxLayout*>(layout());
    if (!outer)
        outer = new QVBoxLayout(this);
    auto* grid = new QWidget(this);
    grid->setObjectName(u"grdIncomelog"_s);
    auto* gl = new QVBoxLayout(grid);
    gl->setContentsMargins(0, 0, 0, 0);
    gl->setSpacing(0);
    tvwIncomeLog = new QTableView(grid);
    tvwIncomeLog->setObjectName(u"tvwIncomeLog"_s);
    tvwIncomeLog->setModel(FRows);
    tvwIncomeLog->verticalHeader()->hide();
    tvwIncomeLog->horizontalHeader()->setStretchLastSection(true);
    tvwIncomeLog->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    tvwIncomeLog->horizontalHeader()->setDefaultAlignment(Qt::AlignHCenter | Qt::AlignVCenter);
    tvwIncomeLog->setEditTriggers(QAbstractItemView::NoEditTriggers);
    tvwIncomeLog->setSelectionMode(QAbstractItemView::NoSelection);
    tvwIncomeLog->setSortingEnabled(false);
    tvwIncomeLog->horizontalHeader()->setSectionsMovable(false);
    gl->addWidget(tvwIncomeLog);
    lblFooter = new QLabel(grid);
    lblFooter->setObjectName(u"lblIncomeLogFooter"_s);
    lblFooter->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    lblFooter->setFrameShape(QFrame::StyledPanel);
    gl->addWidget(lblFooter);
    outer->addWidget(grid, 1);

    auto* bottom = new QWidget(this);
    bottom->setFixedHeight(32);
    auto* bl = new QHBoxLayout(bottom);
    bl->setContentsMargins(0, 0, 0, 0);
    bl->addStretch(1);
    btnClose = new QPushButton(u"&Close"_s, bottom);
    btnClose->setObjectName(u"btnClose"_s);
    LoadGlyphFromResource(btnClose, u"WINDOW_CLOSE_16"_s);
    bl->addWidget(btnClose);
    outer->addWidget(bottom);
    // There is nothing to cancel in a read-only window, so the button reports mrOk.
    connect(btnClose, &QPushButton::clicked, this, [this] { SetModalResult(mrOk); });

    LoadLog(aLog);
    FitGridHeight();
}

// Values are added with their sign: rows of 1000.00, 250.00 and -50.00 give a footer of 1200.00.
// An empty log gives no rows and a sum of zero.
void TfrmFedIncomeLog::LoadLog(const TPayIncomeEvents& aLog)
{
    std::vector<TIncomeLogRow> rows;
    Currency sum;
    for (int i = 0; i < aLog.Count(); ++i)
    {
        rows.push_back({aLog[i]->Descrip(), aLog[i]->Value()});
        // Summed as Currency and turned into a double only for display, so rounding of doubles
        // does not build up over the rows.
        sum = sum + aLog[i]->Value();
    }
    FRows->Reset(std::move(rows));
    lblFooter->setText(FormatCurrencyText(sum.ToDouble(), 2));
}

QString TfrmFedIncomeLog::FooterText() const
{
    return lblFooter->text();
}

// The size hint is used and not the current height, because the constructor needs the figure
// before the window has been laid out.
int TfrmFedIncomeLog::HeaderHeight() const
{
    return tvwIncomeLog->horizontalHeader()->sizeHint().height();
}

int TfrmFedIncomeLog::FooterHeight() const
{
    return lblFooter->sizeHint().height();
}

// The default section height stands for every row, so the fitted height assumes that no row is
// resized.
int TfrmFedIncomeLog::RowHeight() const
{
    return tvwIncomeLog->verticalHeader()->defaultSectionSize();
}

// The heights in force now, unlike the hints above; after FitGridHeight they add up to the total
// it worked out.
int TfrmFedIncomeLog::GridHeight() const
{
    return tvwIncomeLog->height() + lblFooter->height();
}

// The calculated total covers header, rows and footer together. The footer is fixed at its hint
// and the table gets the remainder, so a total of 200 with a footer of 20 leaves 180 for the
// table.
void TfrmFedIncomeLog::FitGridHeight()
{
    const int total =
        IncomeLogGridHeight(HeaderHeight(), FooterHeight(), true, RowHeight(), static_cast<int>(FRows->Rows().size()));
    lblFooter->setFixedHeight(FooterHeight());
    tvwIncomeLog->setFixedHeight(total - FooterHeight());
}
