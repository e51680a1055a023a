#pragma once
// TPELXBaseLoadForm: a window that lets the agent choose one client file.
// The main window creates the load window through a factory of this type,
// sets ClientID to the current client, shows it modally and, on OK, opens
// the client whose id ClientID then answers. It lives beside the other
// window bases so that the main window can use it without knowing the
// concrete dialog.
#include "shell/forms/PELXBaseForm.h"

#include <functional>

class TPELXBaseLoadForm : public TPELXBaseForm
{
    Q_OBJECT
public:
    explicit TPELXBaseLoadForm(QWidget* AOwner = nullptr, const QString& aName = QString())
        : TPELXBaseForm(AOwner, aName)
    {}

    // The chosen client; the base holds no id of its own.
    virtual int ClientID() const = 0;
    virtual void SetClientID(int aValue) = 0;
};

// How the main window makes its load window (the class reference).
using TPELXBaseLoadFormFactory = std::function<TPELXBaseLoadForm*(QWidget* aOwner)>;
