#pragma once
// The gap analysis's own print options: the vertical spacing of its
// reports, kept in the gap analysis settings ("PENSION_CONFIG",
// TPensionConfig::ReportVerticalLayout). The gap analysis window makes one
// TQuickGapPrintConfig when it first lays out its print options, lets it
// put its control into the options' layout group, and hands the same object
// to its result pages, which read the chosen spacing from it.
//
// A choice in the box is written into the settings at once, before the
// print dialog is confirmed.
//
//     auto config = std::make_unique<TQuickGapPrintConfig>(printOptions);
//     config->PrepareLayout(lgPrintOptions);   // "Vertical Spacing"
//     ... config->ReportVerticalLayout() ...
#include "core/SetupPensionClass.h"

#include <QPointer>

class QWidget;
class TImageComboBox;
class TLayoutGroup;

class TBaseGapPrintConfig
{
public:
    // Takes the "PENSION_CONFIG" settings (raises EPELXException when none
    // are registered or they are of another class), makes the box (owned by
    // aOwner, 120 pixels wide) with "Normal", "Tight" and "Very Tight", and
    // selects the stored spacing.
    explicit TBaseGapPrintConfig(QWidget* aOwner);
    virtual ~TBaseGapPrintConfig();
    TBaseGapPrintConfig(const TBaseGapPrintConfig&) = delete;
    TBaseGapPrintConfig& operator=(const TBaseGapPrintConfig&) = delete;

    // Puts the control into aParentGroup.
    virtual void PrepareLayout(TLayoutGroup* aParentGroup) = 0;
    // Nothing here.
    virtual void UpdateControls();

    // The box; null once its owner has freed it.
    TImageComboBox* icbRptVertLayout() const { return FicbRptVertLayout; }
    TPensionConfig& PensionConfig() const { return *FPensionConfig; }
    // The spacing the reports use.
    TGapReportVertLayout ReportVerticalLayout() const { return FPensionConfig->ReportVerticalLayout(); }

protected:
    // Selects the stored spacing in the box.
    void SelectStoredLayout();
    // Makes the box when there is none (first use, or its group was freed)
    // and the owner is still there.
    void EnsureBox();

    QPointer<QWidget> FOwner;
    QPointer<TImageComboBox> FicbRptVertLayout;
    TPensionConfig* FPensionConfig = nullptr;
};

class TQuickGapPrintConfig : public TBaseGapPrintConfig
{
public:
    using TBaseGapPrintConfig::TBaseGapPrintConfig;

    // A layout item "Vertical Spacing" ("lliRptVertLayout") for the box at
    // the end of aParentGroup; selects the stored spacing again.
    void PrepareLayout(TLayoutGroup* aParentGroup) override;
};
