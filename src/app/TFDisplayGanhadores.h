#pragma once

#include "records/TGenericList.h"

#include <QDialog>
#include <memory>

namespace Ui {
class TFDisplayGanhadores;
}
class TSorteio;

// The winners display for the screen in the hotel's lobby: the promotion's name, the winner
// of the day with his photo and the prize, a grid of the latest winners sized to the
// screen, and the promotion's instructions and slogan, over a painted white-to-yellow
// background. It reloads itself from the database whenever its size changes and whenever
// the main window refreshes it, and only Esc closes it: people walking by must not.
class TFDisplayGanhadores : public QDialog {
    Q_OBJECT
public:
    explicit TFDisplayGanhadores(QWidget* pPai = nullptr);
    ~TFDisplayGanhadores() override;

    // Shows the display full screen and modally, until Esc.
    static void Abrir(QWidget* pPai = nullptr);
    // The display while it exists, so the main window's refresh can reach it; null otherwise.
    static TFDisplayGanhadores* Instancia();

    // Reloads everything from the database. Database errors reach the caller.
    void Atualizar();

protected:
    void resizeEvent(QResizeEvent* pEvento) override;
    void paintEvent(QPaintEvent* pEvento) override;
    void keyPressEvent(QKeyEvent* pEvento) override;
    void closeEvent(QCloseEvent* pEvento) override;

private:
    void Alinhar();
    void MostrarGanhadorDia(const TSorteio& pSorteio);
    void MontarGrade(const TGenericList<TSorteio>& pSorteios);
    void MostrarMensagens();

    std::unique_ptr<Ui::TFDisplayGanhadores> ui;
    // The prize's picture keeps its distance from the right edge of the winner-of-the-day panel.
    int fDistanciaImgPremio = 0;
};
