#pragma once
// The plan factory: turns a plan definition text into a plan object
// (TDBPlan, TDCPlan or a plain TPensionPlan). It does not know where texts
// come from: its creator gives it a loader that fills an INI text with the
// definition text of a plan ID. The loader serves CreatePension with a plan
// ID and the three redirects of a text ("Options", "CustomCalcs" and
// "DBTerminology" RedirectID), by which a plan takes that part from another
// plan's text.
//
//   TPensionFactory factory;
//   factory.SetPensionLoader([&](int aPlanID, TMemIniFile& aIni) { manager.GetPlanData(aPlanID, aIni); });
//   std::unique_ptr<TPensionPlan> plan = factory.CreatePension(641);
//
// Contract:
// - A redirect reaches exactly one other text: the redirected text's own
//   RedirectID keys are not followed. A redirect that names the plan being
//   built returns to a text already loaded and is refused with a message
//   naming the plan (ERetirePlanException).
// - Without a loader, CreatePension by ID and every redirect raise
//   ERetirePlanException "Unable to load pension, pension loader not
//   defined". Errors of the loader and of the text's range checks end the
//   build and pass to the caller; no plan is returned and every temporary
//   text is freed.
// - The template list is the library's, filled by the creator; the factory
//   itself does not expand templates (texts arrive expanded).
//
// Window thread only. A factory is made per plan load and used once.
#include <QString>
#include <functional>
#include <memory>

class TCustomIniFile;
class TMemIniFile;
class TDataTemplates;
class TCustomCalcLookupTables;
class TPensionPlan;

// Fills the given INI text with the definition text of the plan aPlanID.
using TPensionLoader = std::function<void(int aPlanID, TMemIniFile& aIniFile)>;

class TPensionFactory
{
public:
    TPensionFactory();
    ~TPensionFactory();
    TPensionFactory(const TPensionFactory&) = delete;
    TPensionFactory& operator=(const TPensionFactory&) = delete;

    // Replaces any earlier loader.
    void SetPensionLoader(TPensionLoader aLoader);
    bool HasPensionLoader() const { return static_cast<bool>(FPensionLoader); }
    TDataTemplates& Templates() const { return *FTemplates; }

    // The plan of aPlanID from the text the loader gives for it.
    std::unique_ptr<TPensionPlan> CreatePension(int aPlanID) const;
    // The plan built from aIniFile: "Main" PlanType 1 gives a TDBPlan, 2 a
    // TDCPlan, any other value a TPensionPlan that reads the common keys
    // only. The plan takes aPlanID (not the text's own IDs); then its
    // initialization script runs. An error raised while reading the text
    // comes back as ERetirePlanException with the plan's name and ID before
    // its message.
    std::unique_ptr<TPensionPlan> CreatePension(int aPlanID, const TCustomIniFile& aIniFile) const;

    // Calls the loader for aPlanID into aIniFile (emptied first).
    void LoadPlanText(int aPlanID, TMemIniFile& aIniFile) const;

    // Count of aSection, then the tables aSection + "_" + n, into aTables
    // (emptied first).
    static void LoadLookupTables(const TCustomIniFile& aIniFile, const QString& aSection,
                                 TCustomCalcLookupTables& aTables);

private:
    TPensionLoader FPensionLoader;
    std::unique_ptr<TDataTemplates> FTemplates;
};

// The text one part of a plan is read from: the plan's own text, or, when
// the part's section holds a RedirectID other than 0, the text of that plan
// as the factory's loader gives it. A loaded text lives as long as this
// object, so it is freed on every way out of a build step.
//
//   TRedirectedText options(factory, main, u"Options"_s, planID, planName);
//   ReadOptions(options.Text());
class TRedirectedText
{
public:
    TRedirectedText(const TPensionFactory& aFactory, const TCustomIniFile& aMainText, const QString& aSection,
                    int aPlanID, const QString& aPlanName);
    ~TRedirectedText();
    TRedirectedText(const TRedirectedText&) = delete;
    TRedirectedText& operator=(const TRedirectedText&) = delete;

    // The RedirectID read from the main text (0: none).
    int RedirectID() const { return FRedirectID; }
    bool Redirected() const { return FLoaded != nullptr; }
    const TCustomIniFile& Text() const { return *FText; }

private:
    int FRedirectID = 0;
    std::unique_ptr<TMemIniFile> FLoaded;
    const TCustomIniFile* FText = nullptr;
};
