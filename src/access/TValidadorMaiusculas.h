#pragma once

#include <QValidator>

// Turns letters to upper case as they are typed or pasted, keeping the cursor where it
// was. Letters are changed one for one, so the text never grows past the field's limit.
class TValidadorMaiusculas : public QValidator {
    Q_OBJECT
public:
    using QValidator::QValidator;

    State validate(QString& pTexto, int& pPos) const override;
    void fixup(QString& pTexto) const override;
};
