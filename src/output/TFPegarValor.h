#pragma once

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// The value prompt behind TMsgs::PegarValor: a caption, a wrapped question, one edit
// field, OK and Cancel. Laid out in dialog units of its font so that it keeps its
// proportions whatever font the desktop uses.
class TFPegarValor : public QDialog {
    Q_OBJECT
public:
    TFPegarValor(const QString& pTitulo, const QString& pTexto, const QString& pValor,
                 bool pSoNumeros, QWidget* pPai = nullptr);

    QString Valor() const;

    // Dialog units of a font: a quarter of the average letter width across, an eighth of
    // the character height down.
    struct TUnidades {
        int LarguraMedia = 1;
        int Altura = 1;
        int X(int pUnidades) const;
        int Y(int pUnidades) const;
    };
    static TUnidades UnidadesDe(const QFontMetrics& pMetrica);

private:
    void Dispor();
    void Centralizar();

    QLabel* fTexto;
    QLineEdit* fValor;
    QPushButton* fOk;
    QPushButton* fCancelar;
};
