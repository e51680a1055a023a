#pragma once
// The user's appearance choices (skin, skin palette, ribbon options), kept
// in the current user's registry under the maker's key + "Appearance". One
// program-wide instance, made on first use; freeing it at program end
// writes the choices back.
#include <QString>

// Ribbon styles by their stored numbers.
enum TRibbonStyle { rs2007 = 0, rs2010 = 1, rs2013 = 2, rs2016 = 3, rs2016Tablet = 4, rs2019 = 5 };

class TPELXUISettings
{
public:
    // The defaults, then every value the registry holds.
    TPELXUISettings();
    // Writes all six values; a registry that cannot be written is traced
    // and otherwise ignored (the program is ending).
    ~TPELXUISettings();
    TPELXUISettings(const TPELXUISettings&) = delete;
    TPELXUISettings& operator=(const TPELXUISettings&) = delete;

    static QString DefaultSkinName() { return QStringLiteral("Office2013White"); }

    // Reads the values that exist under "Appearance": "Skin",
    // "PaletteName", "RibbonStyle" (taken only when it is 0 to 5),
    // "RibbonForm", "RibbonTabGroups", "RibbonSupportsNonClientDrawing".
    void LoadFromRegistry();
    // Writes them (Booleans as integers 0 and 1); raises ERegistryException
    // when the key cannot be written.
    void SaveToRegistry();

    const QString& SkinName() const { return FSkinName; }
    void SetSkinName(const QString& aValue) { FSkinName = aValue; }
    const QString& PaletteName() const { return FPaletteName; }
    void SetPaletteName(const QString& aValue) { FPaletteName = aValue; }
    TRibbonStyle RibbonBarStyle() const { return FRibbonBarStyle; }
    void SetRibbonBarStyle(TRibbonStyle aValue) { FRibbonBarStyle = aValue; }
    bool ShowRibbonTabGroups() const { return FShowRibbonTabGroups; }
    void SetShowRibbonTabGroups(bool aValue) { FShowRibbonTabGroups = aValue; }
    bool RibbonForm() const { return FRibbonForm; }
    void SetRibbonForm(bool aValue) { FRibbonForm = aValue; }
    bool SupportNonClientDrawing() const { return FSupportNonClientDrawing; }
    void SetSupportNonClientDrawing(bool aValue) { FSupportNonClientDrawing = aValue; }

private:
    QString FSkinName;
    QString FPaletteName;
    TRibbonStyle FRibbonBarStyle = rs2019;
    bool FShowRibbonTabGroups = true;
    bool FRibbonForm = true;
    bool FSupportNonClientDrawing = true;
};

// The one instance, made (and loaded) on the first call.
TPELXUISettings* GetUISettings();
// Frees it, which writes the registry (program end; tests start afresh).
void FreeUISettings();
