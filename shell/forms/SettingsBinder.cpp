#include "shell/forms/SettingsBinder.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSpinBox>

namespace SettingsBinding {

void Show(QCheckBox* aControl, bool aValue) { aControl->setChecked(aValue); }
bool Read(const QCheckBox* aControl, bool& aValue)
{
    aValue = aControl->isChecked();
    return true;
}

void Show(QSpinBox* aControl, int aValue) { aControl->setValue(aValue); }
bool Read(const QSpinBox* aControl, int& aValue)
{
    aValue = aControl->value();
    return true;
}

void Show(QDoubleSpinBox* aControl, double aValue) { aControl->setValue(aValue); }
bool Read(const QDoubleSpinBox* aControl, double& aValue)
{
    aValue = aControl->value();
    return true;
}

void Show(QLineEdit* aControl, const QString& aValue) { aControl->setText(aValue); }
bool Read(const QLineEdit* aControl, QString& aValue)
{
    aValue = aControl->text();
    return true;
}

void Show(QPlainTextEdit* aControl, const QString& aValue) { aControl->setPlainText(aValue); }
bool Read(const QPlainTextEdit* aControl, QString& aValue)
{
    aValue = aControl->toPlainText();
    return true;
}

void Show(QComboBox* aControl, int aIndex) { aControl->setCurrentIndex(aIndex); }
bool Read(const QComboBox* aControl, int& aIndex)
{
    aIndex = aControl->currentIndex();
    return aIndex >= 0;
}

void Show(QComboBox* aControl, const QString& aText) { aControl->setCurrentText(aText); }
bool Read(const QComboBox* aControl, QString& aText)
{
    aText = aControl->currentText();
    return true;
}

void Show(QLabel* aControl, const QString& aText) { aControl->setText(aText); }

}  // namespace SettingsBinding

void TSettingsBinder::Bind(std::function<void()> aLoad, std::function<void()> aSave)
{
    FBindings.push_back({std::move(aLoad), std::move(aSave)});
}

void TSettingsBinder::Load() const
{
    for (const TBinding& b : FBindings)
        if (b.Load)
            b.Load();
}

void TSettingsBinder::Save() const
{
    for (const TBinding& b : FBindings)
        if (b.Save)
            b.Save();
}
