#pragma once
// The borderless host of a plan's custom prompts: it places the editors of
// TfrmCustomPromptBaseForm into a layout group of another window (the Gap
// Analysis input pages), one sub-group per prompt group of the plan, and
// ConfigureCustomPrompts (re)builds it from a definition manager.
//
//   TfrmCustomGUIPrompts gui(this, grpCustom);       // grpCustom: a TLayoutGroup of the page
//   ConfigureCustomPrompts(&plan.PromptDefs, &gui, &account.CustomPrompts);
//   gui.LoadData(ini, u"Custom"_s);
//   gui.AfterCalcUpdateControls();                   // runs the screen script
//
// Contract: the editors, their layout items and groups belong to this
// window (Reset and its destruction free them); the parent group belongs to
// the host and outlives this window. Groups are tagged with the prompt
// group's ID (property CustomPromptGroupIDProperty).
#include "shell/forms/CustomPromptBaseForm.h"

#include <QHash>
#include <QPointer>

#include "platform/ui/Layout.h"

using TNotifyRemoveCompEvent = std::function<void(QObject* Sender, QObject* aComp)>;

inline constexpr char CustomPromptGroupIDProperty[] = "pelxPromptGroupID";

class TfrmCustomGUIPrompts : public TfrmCustomPromptBaseForm
{
    Q_OBJECT
public:
    TfrmCustomGUIPrompts(QWidget* aOwner, TLayoutGroup* aParentGroup);
    ~TfrmCustomGUIPrompts() override;

    TLayoutGroup* ParentGroup() const { return FParentGroup; }
    // A new group resets the window first; it is stored hidden.
    void SetParentGroup(TLayoutGroup* aValue);
    const TCustomPromptGroups& Groups() const { return FGroups; }
    Qt::Alignment CaptionAlignHorz() const { return FCaptionAlignHorz; }
    void SetCaptionAlignHorz(Qt::Alignment aValue) { FCaptionAlignHorz = aValue; }

    // Makes an editor per definition (print notations aside) in the group
    // of its prompt group, tied to the value of the same name in aPromptData.
    void CreateCustomPrompts(const TCustomPromptDefMgr& aPromptMgr, TCustomPromptDataMgr* aPromptData);
    // Shows the groups and rows as the definitions' visibility says now.
    void UpdateCustomPrompts(const TCustomPromptDefMgr& aPromptMgr);
    // Copies every editor's value into its prompt value, then raises
    // OnDataChanged.
    void DoDataChanged() override;
    void Reset() override;
    // Runs the script, then shows each label prompt's value.
    void AfterCalcUpdateControls() override;
    // Suspend and resume the drawing of the parent group (nested).
    void BeginUpdate();
    void EndUpdate();

    // The row (layout item or sub-group) of a prompt; null.
    QWidget* PromptRow(const QString& aPromptName) const;
    // The layout group of a prompt group ID below the parent group; null.
    TLayoutGroup* PromptGroup(int aGroupID) const;

    TNotifyRemoveCompEvent OnRemoveComp;

private:
    TLayoutGroup* TargetGroup(int aGroupID);
    void PlaceRow(const TCustomPromptDef& aDef, QWidget* aEditor, const TAddControls& aAddControls);
    QWidget* HintImage(const QString& aHint);
    // A component made here: owned, and its removal reported.
    void Own(QWidget* aWidget);
    void WatchRemoval(QObject* aComp);

    QPointer<TLayoutGroup> FParentGroup;
    TCustomPromptGroups FGroups;
    Qt::Alignment FCaptionAlignHorz = Qt::AlignLeft;
    QHash<QString, QPointer<QWidget>> FRows;
    int FUpdateCount = 0;
};

// Suspends afrmGUI's drawing until the next pass of the event loop and
// resets it; when aPromptMgr has custom input, shows the parent group with
// the manager's group caption, makes the editors and loads the screen script.
void ConfigureCustomPrompts(const TCustomPromptDefMgr* aPromptMgr, TfrmCustomGUIPrompts* afrmGUI,
                            TCustomPromptDataMgr* aPromptData);
