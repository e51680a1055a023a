/*
 * Builds and fills a two-column comparison of the current Form 1040 with one proposed scenario.
 * The constructor makes the widgets and shows empty columns; SetProposedScenario or AssignAll then
 * pulls figures from the shared TFed1040Calcs into the labels and into FCase, which holds the same
 * values for callers. User input goes the other way: a typed refund or a keypad step leaves
 * through callbacks, while the year-to-date check box is written straight into the calculations.
 * FLoading is raised while code sets an editor, so that its change handler does not mistake the
 * new value for user input.
 */
#include "paycalc/ui/Pay1040Values.h"

#include "core/Config.h"
#include "paycalc/PayCalcsSolving.h"
#include "paycalc/ui/Pay1040IncomeLog.h"
#include "paycheck/Fed1040Calcs.h"
#include "paycheck/Fed1040Return.h"
#include "paycheck/PaySetup.h"
#include "platform/ui/Editors.h"
#include "platform/ui/Layout.h"
#include "shell/forms/FormHelpers.h"

#include <QAction>
#include <QBoxLayout>
#include <QCheckBox>
#include <QContextMenuEvent>
#include <QCursor>
#include <QGridLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QMenu>
#include <QScrollArea>
#include <QScrollBar>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

using namespace Qt::Literals::StringLiterals;

namespace {

// The main rows and each added group have a grid of their own, so a fixed caption width is what
// keeps their value columns lined up.
constexpr int CaptionWidth = 160;

// The text is a placeholder: the constructor's empty columns replace it in the cells, while the
// bracket footers keep it until the first AssignAll. The minimum width keeps short and long
// amounts in step between the grids.
QLabel* ValueLabel(QWidget* aParent)
{
    auto* l = new QLabel(u"N/A"_s, aParent);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    l->setMinimumWidth(80);
    return l;
}

QLabel* Header(const QString& aText, QWidget* aParent)
{
    auto* l = new QLabel(aText, aParent);
    QFont f = l->font();
    f.setBold(true);
    l->setFont(f);
    l->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    return l;
}

}   // namespace

// Keeps a reference to aFedCalcs, which must therefore outlive the frame. The paycheck settings
// may be null, and each use checks for that.
Tframe1040Values::Tframe1040Values(QWidget* aOwner, TFed1040Calcs& aFedCalcs)
    : TPELXBaseFrame(aOwner, u"frame1040Values"_s), FFedCalcs(aFedCalcs),
      FdsTiers(std::make_unique<TdsFedBrackets>()), FPaySetup(GetConfigAs<TPaySetup>(u"Paycheck"_s))
{
    setProperty("HelpContext", 1002);
    auto* outer = new QVBoxLayout(this);
    outer->setContentsMargins(0, 0, 0, 0);
    // The rows scroll when the window is lower than they are (the input
    // panel above takes its room in input mode).
    auto* scroll = new QScrollArea(this);
    scroll->setObjectName(u"lctrlValues"_s);
    scroll->setWidgetResizable(true);
    scroll->setFrameShape(QFrame::NoFrame);
    outer->addWidget(scroll);
    // Every visible control sits on this inner widget, so enabling or disabling it covers them
    // all, and its size hint gives the width the frame needs.
    FMain = new QWidget(scroll);
    FMain->setObjectName(u"lgMain"_s);
    scroll->setWidget(FMain);
    auto* main = new QVBoxLayout(FMain);
    main->setContentsMargins(4, 4, 4, 4);

    auto* top = new QHBoxLayout;
    auto* title = Header(u"Federal 1040 Calculations"_s, FMain);
    title->setAlignment(Qt::AlignLeft | Qt::AlignVCenter);
    top->addWidget(title, 1);
    chkUseYTDValues = new QCheckBox(u"Use YTD Values in the 1040 Calculations"_s, FMain);
    chkUseYTDValues->setObjectName(u"chkUseYTDValues"_s);
    top->addWidget(chkUseYTDValues);
    btnConfig = new QToolButton(FMain);
    btnConfig->setObjectName(u"btnConfig"_s);
    btnConfig->setFixedSize(24, 24);
    btnConfig->setFocusPolicy(Qt::NoFocus);
    btnConfig->setText(u"..."_s);
    LoadGlyphFromResource(btnConfig, u"CONFIG_24"_s);
    top->addWidget(btnConfig);
    main->addLayout(top);
    lblYTDNote = new QLabel(FMain);
    lblYTDNote->setObjectName(u"lblYTDNote"_s);
    lblYTDNote->setWordWrap(true);
    lblYTDNote->hide();
    main->addWidget(lblYTDNote);
    lblYearNote = new QLabel(FMain);
    lblYearNote->setObjectName(u"lblYearNote"_s);
    lblYearNote->setWordWrap(true);
    lblYearNote->hide();
    main->addWidget(lblYearNote);

    auto* grid = new QGridLayout;
    grid->setHorizontalSpacing(8);
    grid->setVerticalSpacing(2);
    grid->addWidget(Header(u"Current"_s, FMain), 0, 1, 1, 2);
    grid->addWidget(Header(u"Proposed"_s, FMain), 0, 3, 1, 2);
    // Row 0 holds the headings. BuildRows advances this counter by reference, separators included.
    int row = 1;
    BuildRows(grid, f1040ClientIncome, f1040ChangeInRefund, row);
    // The columns keep their width; the room left goes to the right.
    grid->setColumnStretch(5, 1);
    main->addLayout(grid);

    // The proposed refund is an editor: a target the proposal is solved for.
    spnRefund2 = new TSpinEdit(FMain);
    spnRefund2->setObjectName(u"spnRefund2"_s);
    spnRefund2->Properties().SetDisplayFormat(u"$,0"_s);
    spnRefund2->Properties().SetMinValue(-9999999);
    spnRefund2->Properties().SetMaxValue(9999999);
    spnRefund2->setFixedWidth(100);
    // Stays disabled until AssignProposed has loaded a proposal, because without one there is
    // nothing to solve for.
    spnRefund2->setEnabled(false);
    // The label for the proposed refund remains a child of FMain after the swap, so it has to be
    // hidden by hand. It stays in FCells and ShowColumn still writes to it, but the editor is what
    // the user sees.
    grid->replaceWidget(FCells[f1040Refund][1], spnRefund2);
    FCells[f1040Refund][1]->hide();
    // Key presses go to the inner edit, which has the focus, so the filter must sit there and not
    // on spnRefund2 itself.
    spnRefund2->InnerEdit()->installEventFilter(this);
    connect(spnRefund2, &TCustomEdit::EditValueChanged, this, [this] { RefundEdited(); });

    // The income logs behind the four net incomes.
    const std::array<std::pair<TFed1040Line, int>, 4> icons{
        {{f1040ClientIncome, 0}, {f1040ClientIncome, 1}, {f1040SpouseIncome, 0}, {f1040SpouseIncome, 1}}};
    for (int i = 0; i < 4; ++i)
    {
        auto* b = new QToolButton(FMain);
        b->setObjectName(u"btnIncomeLog%1"_s.arg(i + 1));
        b->setAutoRaise(true);
        b->setText(u"?"_s);
        b->setFocusPolicy(Qt::NoFocus);
        b->setToolTip(u"Income Log"_s);
        LoadGlyphFromResource(b, u"HELP_16"_s);
        const int line = icons[i].first;
        // The row is derived from the line number: the client's income is in row 1 below the
        // headings. This holds only while the lines from there to the spouse's income follow each
        // other with no separator row between them. Columns 2 and 4 are the gaps that BuildRows
        // leaves to the right of the values.
        grid->addWidget(b, line - f1040ClientIncome + 1, icons[i].second == 0 ? 2 : 4);
        // Log 0, 2 current and 1, 3 proposed: the icon's order above.
        const int which = icons[i].first == f1040ClientIncome ? icons[i].second : 2 + icons[i].second;
        connect(b, &QToolButton::clicked, this, [this, which] { ShowIncomeLog(which); });
        btnIncomeLog[which] = b;
    }

    // Makes a captioned group with its own grid, numbered from row 0. BuildRows creates the labels
    // on FMain, but adding them to a layout installed on w moves them under w, so hiding the group
    // hides its rows too.
    auto addGroup = [&](const QString& aName, const QString& aCaption, TFed1040Line aFirst, TFed1040Line aLast) {
        auto* g = new TLayoutGroup(aCaption, FMain);
        g->setObjectName(aName);
        auto* w = new QWidget(g);
        auto* gg = new QGridLayout(w);
        gg->setContentsMargins(0, 0, 0, 0);
        gg->setVerticalSpacing(2);
        gg->setHorizontalSpacing(8);
        int r = 0;
        BuildRows(gg, aFirst, aLast, r);
        gg->setColumnStretch(5, 1);
        g->Add(w);
        main->addWidget(g);
        return g;
    };
    lgRetireContrib = addGroup(u"lgRetireContrib"_s, u"Retirement Contributions"_s, f1040ClientTSA, f1040SpouseERTSA);
    lgTopBracket =
        addGroup(u"lgTopBracket"_s, u"Federal 1040 Top Tax-Bracket Analysis"_s, f1040TopBracket, f1040TopPercentChange);
    // Hiding the group does not stop its cells from being filled: they are in FCells like the
    // others, and ShowColumn writes them.
    lgTopBracket->hide();

    lgFedBrackets = new TLayoutGroup(u"Federal Tax Brackets"_s, FMain);
    lgFedBrackets->setObjectName(u"lgFedBrackets"_s);
    btvTaxTiers = new QTableView(lgFedBrackets);
    btvTaxTiers->setObjectName(u"btvTaxTiers"_s);
    // The view does not take ownership of the model; FdsTiers keeps it.
    btvTaxTiers->setModel(FdsTiers.get());
    btvTaxTiers->verticalHeader()->hide();
    btvTaxTiers->setSelectionMode(QAbstractItemView::NoSelection);
    btvTaxTiers->setEditTriggers(QAbstractItemView::NoEditTriggers);
    btvTaxTiers->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
    btvTaxTiers->horizontalHeader()->setDefaultAlignment(Qt::AlignHCenter | Qt::AlignBottom);
    lgFedBrackets->Add(btvTaxTiers);
    auto* footer = new QWidget(lgFedBrackets);
    auto* fl = new QHBoxLayout(footer);
    fl->setContentsMargins(0, 0, 0, 0);
    // The blank takes 3 parts and each of the four totals 1, so the totals share roughly the right
    // four sevenths of the row.
    fl->addStretch(3);
    for (int i = 0; i < 4; ++i)
    {
        FFooters[i] = ValueLabel(footer);
        FFooters[i]->setObjectName(u"lblBracketFooter%1"_s.arg(i + 1));
        fl->addWidget(FFooters[i], 1);
    }
    lgFedBrackets->Add(footer);
    main->addWidget(lgFedBrackets);
    lgFedBrackets->hide();
    main->addStretch(1);

    pumConfig = new QMenu(this);
    pumConfig->setObjectName(u"pumConfig"_s);
    pumConfig->addSection(u"Visible Controls"_s);
    const auto entry = [this](const QString& aName, const QString& aCaption) {
        QAction* a = pumConfig->addAction(aCaption);
        a->setObjectName(aName);
        a->setCheckable(true);
        // The signal triggered comes from a user's choice and not from setChecked, so ticking the
        // entry when the menu opens does not write the setting back. The handler is shared, yet it
        // stores only the annual contributions setting, the one entry left visible.
        connect(a, &QAction::triggered, this, [this] {
            if (FPaySetup)
                FPaySetup->SetFedShowAnnualContrib(dxbbAnnualContrib->isChecked());
            ApplyDisplaySettings();
        });
        return a;
    };
    dxbbTopBracket = entry(u"dxbbTopBracket"_s, u"Federal 1040 Top-Bracket Analysis"_s);
    dxbbFedBrackets = entry(u"dxbbFedBrackets"_s, u"Federal Brackets"_s);
    dxbbFedBracketTotals = entry(u"dxbbFedBracketTotals"_s, u"Federal Bracket Totals"_s);
    dxbbAnnualContrib = entry(u"dxbbAnnualContrib"_s, u"Annual Contributions"_s);
    for (QAction* hidden : {dxbbTopBracket, dxbbFedBrackets, dxbbFedBracketTotals})
        hidden->setVisible(false);
    // The tick is read afresh at each opening, whether by the button or by a right click. Without
    // settings the entry shows as ticked, matching the default in ApplyDisplaySettings.
    connect(pumConfig, &QMenu::aboutToShow, this,
            [this] { dxbbAnnualContrib->setChecked(!FPaySetup || FPaySetup->FedShowAnnualContrib()); });
    connect(btnConfig, &QToolButton::clicked, this,
            [this] { pumConfig->popup(btnConfig->mapToGlobal(QPoint(0, btnConfig->height()))); });

    connect(chkUseYTDValues, &QCheckBox::clicked, this, [this] {
        // Nothing is recalculated when the box already agrees with the calculations.
        if (FLoading > 0 || chkUseYTDValues->isChecked() == FFedCalcs.UseYTD())
            return;
        FFedCalcs.SetUseYTD(chkUseYTDValues->isChecked());
        AssignAll();
    });

    ShowLog = [this](const TPayIncomeEvents& aLog, const QString& aCaption) {
        TfrmFedIncomeLog log(this, aLog, aCaption);
        log.move(QCursor::pos());
        ShowModalDimmed(&log);
    };
    ++FLoading;
    chkUseYTDValues->setChecked(FFedCalcs.UseYTD());
    --FLoading;
    // Filling in the empty columns leaves FCurrentSet and FProposedSet false, so the first
    // SetProposedScenario does load figures even when it is given the default scenario.
    ShowColumn(0, EmptyFed1040Column());
    ShowColumn(1, EmptyFed1040Column());
    ApplyDisplaySettings();
}

Tframe1040Values::~Tframe1040Values() = default;

// Adds one row per line from aFirst to aLast inclusive and leaves aRow at the next free row.
// Values go into column 1 + 2 * c, that is 1 for current and 3 for proposed.
void Tframe1040Values::BuildRows(QGridLayout* aGrid, TFed1040Line aFirst, TFed1040Line aLast, int& aRow)
{
    for (int l = aFirst; l <= aLast; ++l)
    {
        // A rule above these two lines takes a grid row of its own, so from there on a row number
        // can no longer be derived from the line number alone.
        if (l == f1040NetTaxable || l == f1040Refund)
        {
            auto* sep = new QFrame(FMain);
            sep->setFrameShape(QFrame::HLine);
            aGrid->addWidget(sep, aRow++, 0, 1, 5);
        }
        auto* cap = new QLabel(Fed1040LineCaption(TFed1040Line(l)), FMain);
        cap->setWordWrap(true);
        cap->setFixedWidth(CaptionWidth);
        aGrid->addWidget(cap, aRow, 0);
        FCaptions[l] = cap;
        for (int c = 0; c < 2; ++c)
        {
            FCells[l][c] = ValueLabel(FMain);
            FCells[l][c]->setObjectName(u"lbl%1_%2"_s.arg(l).arg(c));
            aGrid->addWidget(FCells[l][c], aRow, 1 + 2 * c);
        }
        ++aRow;
    }
}

// Writes the texts and stores the whole column in FCase, which keeps Case() equal to what is
// displayed. Lines that no BuildRows call covered have null cells and are skipped.
void Tframe1040Values::ShowColumn(int aColumn, const TFed1040Column& aValues)
{
    for (int l = 0; l < Fed1040LineCount; ++l)
        if (FCells[l][aColumn])
            FCells[l][aColumn]->setText(aValues.Text[l]);
    (aColumn == 0 ? FCase.Current : FCase.Proposed) = aValues;
}

// The proposed refund is read from the editor, since its label is hidden.
QString Tframe1040Values::CellText(TFed1040Line aLine, int aColumn) const
{
    if (aLine == f1040Refund && aColumn == 1)
        return spnRefund2->Text();
    return FCells[aLine][aColumn] ? FCells[aLine][aColumn]->text() : QString();
}

// Tests isHidden and not isVisible, so the answer does not depend on the frame being on screen. A
// line inside a hidden group still counts as shown; only a caption hidden itself does not.
bool Tframe1040Values::LineShown(TFed1040Line aLine) const
{
    return FCaptions[aLine] && !FCaptions[aLine]->isHidden();
}

// Returns early when the same scenario is already loaded. After a change in the underlying
// figures, call AssignAll instead, because this method would leave the old ones standing.
void Tframe1040Values::SetProposedScenario(TPaycheckIllustrationType aValue)
{
    if (FCurrentSet && FProposedSet && aValue == FProposedScenario)
        return;
    if (!FCurrentSet)
        AssignCurrent();
    FProposedScenario = aValue;
    AssignAll();
    UpdateScenario();
}

// Reloads everything for the present scenario. The bracket model is pointed at both returns first,
// and it is told of the change and its footers are summed only after both columns have been taken
// from those returns.
void Tframe1040Values::AssignAll()
{
    FdsTiers->SetCurrBracket(&FFedCalcs.GetReturn(pitCurrent).TaxTiers());
    FdsTiers->SetPropBracket(&FFedCalcs.GetReturn(FProposedScenario).TaxTiers());
    FdsTiers->SetProposedBand(PaycheckScenarioName(FProposedScenario));
    UpdateScenario();
    AssignCurrent();
    AssignProposed();
    FdsTiers->DataChanged();
    // The four footers follow four consecutive model columns, starting at itCurrTaxable.
    for (int i = 0; i < 4; ++i)
        FFooters[i]->setText(
            Fed1040MoneyText(FdsTiers->FooterSum(TdsFedBrackets::itCurrTaxable + i)));
}

void Tframe1040Values::AssignCurrent()
{
    TFed1040Return& current = FFedCalcs.GetReturn(pitCurrent);
    TFed1040Column c = Fed1040ColumnOf(FFedCalcs, current, nullptr);
    // The change is measured against the current case, so its own column leaves that cell blank.
    c.Text[f1040ChangeInRefund].clear();
    ShowColumn(0, c);
    // A year without schedules of its own is computed on the nearest one;
    // the return says which.
    const QStringList notes = current.TaxNotations();
    QStringList yearNotes;
    for (const QString& n : notes)
        if ((n.startsWith(u"Note:"_s) && n.contains(u"has no tax year"_s)) || n.startsWith(u"Error:"_s))
            yearNotes << n;
    lblYearNote->setText(yearNotes.join(u'\n'));
    lblYearNote->setVisible(!yearNotes.isEmpty());
    FCurrentSet = true;
}

// Takes the proposed column and its display flags from one Fed1040Case result, so the cells, the
// credit row and the refund editor agree. The current column is left alone; AssignCurrent fills
// it.
void Tframe1040Values::AssignProposed()
{
    const TFed1040Case c = Fed1040Case(FFedCalcs, FProposedScenario);
    ShowColumn(1, c.Proposed);
    FCase.ProposedScenario = c.ProposedScenario;
    FCase.ShowSaversCredit = c.ShowSaversCredit;
    FCase.RefundEditorValue = c.RefundEditorValue;
    FCaptions[f1040SaversCredit]->setVisible(c.ShowSaversCredit);
    for (QLabel* cell : FCells[f1040SaversCredit])
        cell->setVisible(c.ShowSaversCredit);
    // Setting the value raises the editor's change signal. Without the guard, RefundEdited would
    // treat the calculated refund as a new target and start solving again.
    ++FLoading;
    spnRefund2->SetValue(c.RefundEditorValue);
    spnRefund2->setEnabled(true);
    --FLoading;
    FProposedSet = true;
}

// Brings the year-to-date check box and note in line with the scenario. The note is rewritten only
// when its text differs by more than letter case.
void Tframe1040Values::UpdateScenario()
{
    const TFed1040YTDOption o = Fed1040YTDOptionFor(FFedCalcs, FProposedScenario);
    chkUseYTDValues->setVisible(o.CheckBoxVisible);
    lblYTDNote->setVisible(o.NoteVisible);
    if (lblYTDNote->text().compare(o.NoteText, Qt::CaseInsensitive) != 0)
        lblYTDNote->setText(o.NoteText);
    ++FLoading;
    chkUseYTDValues->setChecked(FFedCalcs.UseYTD());
    --FLoading;
}

// Passes the typed refund on as the target, with an emptied editor counting as 0, then reloads.
// The editor ends up showing the refund of the recalculated case, which may differ from the number
// typed.
void Tframe1040Values::RefundEdited()
{
    if (FLoading > 0 || !FProposedSet)
        return;
    SetFederalRefund(Currency(spnRefund2->HasValue() ? spnRefund2->Value() : 0.0));
    AssignAll();
}

void Tframe1040Values::SetFederalRefund(Currency aValue)
{
    if (OnSetFederalRefund)
        OnSetFederalRefund(this, aValue);
}

// Only reports the direction. Unlike RefundEdited it does not reload, so the columns keep their
// figures until AssignAll or a change of scenario runs.
void Tframe1040Values::ChangeFederalRefund(TFedRefundChange aDirection)
{
    if (OnChangeFederalRefund)
        OnChangeFederalRefund(this, aDirection);
}

// Returning true keeps the handled key from reaching the editor. Ctrl+Shift with keypad plus, or
// Ctrl with the plus of the main keyboard, fails the modifier test and goes on to the base class.
bool Tframe1040Values::eventFilter(QObject* aWatched, QEvent* aEvent)
{
    if (aWatched == spnRefund2->InnerEdit() && aEvent->type() == QEvent::KeyPress)
    {
        auto* key = static_cast<QKeyEvent*>(aEvent);
        const Qt::KeyboardModifiers mods = key->modifiers();
        // Exactly Ctrl, on the numeric keypad's plus or minus.
        if ((mods & ~Qt::KeypadModifier) == Qt::ControlModifier && (mods & Qt::KeypadModifier))
        {
            if (key->key() == Qt::Key_Plus)
            {
                ChangeFederalRefund(frcIncrease);
                return true;
            }
            if (key->key() == Qt::Key_Minus)
            {
                ChangeFederalRefund(frcDecrease);
                return true;
            }
        }
    }
    return TPELXBaseFrame::eventFilter(aWatched, aEvent);
}

void Tframe1040Values::contextMenuEvent(QContextMenuEvent* aEvent)
{
    pumConfig->popup(aEvent->globalPos());
}

// Even numbers pick the current return and odd ones the proposed; numbers below 2 pick the client.
// For example, 3 is the spouse's log in the proposed return. Other numbers are ignored.
void Tframe1040Values::ShowIncomeLog(int aWhich)
{
    static const std::array<QString, 4> captions{u"Current Client Income Log"_s, u"Proposed Client Income Log"_s,
                                                  u"Current Spouse Income Log"_s, u"Proposed Spouse Income Log"_s};
    if (aWhich < 0 || aWhich > 3 || !ShowLog)
        return;
    TFed1040Return& ret = FFedCalcs.GetReturn(aWhich % 2 == 0 ? pitCurrent : FProposedScenario);
    ret.ClientIncome();   // the logs fill when the return calculates
    ShowLog(aWhich < 2 ? ret.ClientIncomeLog() : ret.SpouseIncomeLog(), captions[aWhich]);
}

// Leaves room for the vertical scroll bar, so that its appearance does not force sideways
// scrolling.
int Tframe1040Values::RequiredWidth() const
{
    auto* scroll = findChild<QScrollArea*>(u"lctrlValues"_s);
    return FMain->sizeHint().width() + (scroll ? scroll->verticalScrollBar()->sizeHint().width() : 0);
}

bool Tframe1040Values::AllControlsDisabled() const
{
    return !FMain->isEnabled();
}

// The scroll area lies outside FMain and stays enabled, so the figures can still be scrolled.
// Enabling again does not wake the refund editor if it was still waiting for a proposal.
void Tframe1040Values::SetAllControlsDisabled(bool aValue)
{
    FMain->setEnabled(!aValue);
}

void Tframe1040Values::SetHasSpouse(bool aValue)
{
    FHasSpouse = aValue;
    // The spouse's rows stay: a household without one shows its zeros.
}

void Tframe1040Values::SetClientHasERMatch(bool aValue)
{
    FClientHasERMatch = aValue;
}

// Uses FHasSpouse as it stands at the call, so SetHasSpouse must come first; a later change there
// does not update this flag.
void Tframe1040Values::SetSpouseHasERMatch(bool aValue)
{
    FSpouseHasERMatch = aValue && FHasSpouse;
}

// Missing settings count as showing the contributions and bracket totals. The footers lie inside
// lgFedBrackets, so making them visible has no effect on screen while that group is hidden.
void Tframe1040Values::ApplyDisplaySettings()
{
    const bool contrib = !FPaySetup || FPaySetup->FedShowAnnualContrib();
    lgRetireContrib->setVisible(contrib);
    const bool totals = !FPaySetup || FPaySetup->ShowFedBracketTotals();
    for (QLabel* f : FFooters)
        f->setVisible(totals);
    if (FPaySetup && FPaySetup->ShowFedBrackets())
        QTimer::singleShot(100, this, [this] {
            // The count is read when the timer fires, so tiers loaded in the meantime are
            // included. The height fits 3 to 10 rows: 1 record gives 3, 7 give 7, and 14 give 10
            // with the rest reached by scrolling. As the timer is bound to this frame, it does not
            // run once the frame is gone.
            const int rows = std::clamp(FdsTiers->GetRecordCount(), 3, 10);
            btvTaxTiers->setFixedHeight(btvTaxTiers->horizontalHeader()->sizeHint().height() + 2 +
                                        rows * btvTaxTiers->verticalHeader()->defaultSectionSize());
        });
}
