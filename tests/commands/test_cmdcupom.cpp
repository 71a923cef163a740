/*
 * Tests of printing raffle coupons and of generating them from the guests of the hotel database,
 * run through TCmdCupom as the front desk calls it. CupomTeste fixes the clock, builds a fresh
 * database with lookup rows and registers a recording progress window; ImpressaoCupom adds a test
 * print queue and reads each job back as bytes, while GeracaoCupons answers the scripted messages
 * and reads only committed rows through a transaction of its own. OutroComputador opens a second
 * attachment with its own transaction, so two desks can contend for the generation lock. TearDown
 * undoes SetUp's global state in reverse, so no test sees the last one's settings.
 */
#include "../output/ImpressoraTeste.h"
#include "DmTeste.h"

#include "commands/TCmdCupom.h"
#include "commands/TGeradorCupons.h"
#include "db/TConexao.h"
#include "db/TDm.h"
#include "db/TIni.h"
#include "db/TQuery.h"
#include "db/TTransacao.h"
#include "output/IProgresso.h"
#include "output/TMsgs.h"
#include "output/TProgresso.h"
#include "output/TRespondedorRoteiro.h"
#include "records/TConfigSorteio.h"
#include "records/TCupomSorteio.h"
#include "util/TRelogio.h"

#include <QDir>
#include <QFile>
#include <functional>
#include <gtest/gtest.h>
#include <memory>
#include <optional>

namespace {

// The moment the clock is fixed at; generated coupons take its day as their registration date,
// which is the date shown in the registration column of the expected rows.
const QDateTime kAgora(QDate(2017, 7, 10), QTime(15, 0, 0));
// The only message a run that makes no coupon shows, whether nothing qualified, the clerk declined
// or the run was cancelled.
const QString kNenhum = QStringLiteral("Nenhum cupom gerado.");
// A full line of hyphens: the printed line is 40 columns wide.
const QString kHifens(40, u'-');

// ⌊(40 − L)/2⌋ blanks before, the rest after.
QString Centro(const QString& t) {
    // Text of 40 or more characters comes back unchanged, not cut.
    if (t.size() >= 40)
        return t;
    // For "BOA SORTE!" (10 characters): antes = (40 − 10)/2 = 15 blanks before and 40 − 10 − 15 =
    // 15 after; an odd remainder such as 37 gives 18 before and 19 after.
    const qsizetype antes = (40 - t.size()) / 2;
    return QString(antes, u' ') + t + QString(40 - t.size() - antes, u' ');
}

// Builds raw bytes from integer codes; char(c) keeps the low eight bits, so codes up to 255 arrive
// as that same byte.
QByteArray Bytes(std::initializer_list<int> pCodigos) {
    QByteArray b;
    for (int c : pCodigos)
        b.append(char(c));
    return b;
}

// What the printer gets for these lines: every line ends in line feed, carriage return.
QByteArray Impresso(const QStringList& pLinhas) {
    // Lines go through toLatin1, so the expected lines must already be what the printer receives,
    // uppercase without the accents the program strips.
    QByteArray b;
    for (const QString& l : pLinhas)
        b += l.toLatin1() + "\n\r";
    return b;
}

// The lines of a job, without the paper cut that follows the last one.
QStringList LinhasDoTrabalho(const QByteArray& pTrabalho) {
    QStringList linhas;
    // Cuts the job just after its last "\n\r", dropping the bytes of the paper cut; a job with no
    // line ending at all gives lastIndexOf −1, so left(1) keeps at most one byte.
    const QByteArray corpo = pTrabalho.left(pTrabalho.lastIndexOf("\n\r") + 2);
    // Splitting on '\n' leaves every piece after the first beginning with the '\r' of the previous
    // line's ending; that '\r' is dropped.
    for (const QByteArray& l : corpo.split('\n'))
        linhas << QString::fromLatin1(l.startsWith('\r') ? l.mid(1) : l);
    // The piece after the final "\n\r" is empty and is removed; for "A\n\rB\n\r" plus cut bytes
    // the pieces are "A", "\rB", "\r", giving ["A", "B"]; an empty job gives one empty piece and
    // so an empty list.
    linhas.removeLast();
    return linhas;
}

// Progress window that records start and end as text, keeps the last position and can ask the run
// to stop; aoPosicionar lets a test act at each step of a run, as the lock and cancel tests do.
class ProgressoGravado : public IProgresso {
public:
    void Iniciar(const QString& pTexto, int pMaximo) override {
        eventos << QStringLiteral("%1 %2").arg(pTexto).arg(pMaximo);
    }
    void Posicionar(int pPosicao) override {
        // Stored before the hook runs, so the hook reads the position just reached.
        posicao = pPosicao;
        if (aoPosicionar)
            aoPosicionar();
    }
    bool Cancelado() const override { return cancelar; }
    // Records the last position, so "fim 240" shows the bar reached the run's maximum.
    void Terminar() override { eventos << QStringLiteral("fim %1").arg(posicao); }

    QStringList eventos;
    int posicao = 0;
    bool cancelar = false;
    std::function<void()> aoPosicionar;
};

// A fresh hotel database connected as the program connects, the clock at a known moment,
// scripted answers to every message and a recording progress window.
class CupomTeste : public ::testing::Test {
protected:
    void SetUp() override {
        // Fixed before the database is made, so every row written in the test is stamped with the
        // known moment.
        TRelogio::Fixar(kAgora);
        fDm.emplace();
        // Registered globally; TearDown unregisters it because the recorder is a member and dies
        // with the fixture.
        TProgresso::SetProgresso(&progresso);
        Executar("INSERT INTO pais VALUES (1, 'BRASIL')");
        Executar("INSERT INTO pais VALUES (2, 'ARGENTINA')");
        Executar("INSERT INTO cidade VALUES (10, 'Gramado', 'RS', 1)");
        Executar("INSERT INTO cidade VALUES (20, 'Rosario', 'SF', 2)");
        // A city whose country is NULL, for the document-mask case where no country is known.
        Executar("INSERT INTO cidade VALUES (30, 'Sem Pais', 'XX', NULL)");
        Executar("INSERT INTO hotel (hot_codigo, hot_nome, hot_fone1, cid_codigo) "
                 "VALUES (1, 'Pousada Águia Serrana', '5432861234', 10)");
        // User 5 is the user written by Estadia, and its name is what generated coupons carry as
        // the check-in clerk.
        Executar("INSERT INTO usuario (usu_codigo, usu_nome) VALUES (5, 'Marta Recepção')");
        // Rooms 1 to 3 get the numbers 101, 102 and 103, the numbers the coupons show.
        for (int a = 1; a <= 3; ++a)
            Executar(QStringLiteral("INSERT INTO apto VALUES (%1, '10%1')").arg(a));
    }
    void TearDown() override {
        // The settings singleton is dropped before the database goes, so the next test loads its
        // settings anew from its own database.
        TConfigSorteio::LiberarDaMemoria();
        TProgresso::SetProgresso(nullptr);
        fDm.reset();
        TRelogio::Liberar();
    }

    void Executar(const QString& pSql) { fDm->Executar(pSql); }
    void Executar(const char* pSql) { Executar(QString::fromUtf8(pSql)); }

    // What other computers see: the committed rows.
    QStringList Confirmado(const QString& pSql) {
        // A transaction of its own per call, so only rows another transaction has committed are
        // seen, never the program's uncommitted work.
        std::unique_ptr<TTransacao> t(Dm().GetTransaction());
        std::unique_ptr<TQuery> q(Dm().GetQuery(t.get()));
        q->SQL() = QStringList{pSql};
        q->Open();
        QStringList linhas;
        for (; !q->Eof(); q->Next()) {
            QStringList valores;
            for (int i = 0; i < q->FieldCount(); ++i)
                valores << (q->Fields(i).IsNull() ? QStringLiteral("null") : q->Fields(i).AsString());
            linhas << valores.join(u'|');
        }
        return linhas;
    }
    // COUNT(*) always returns one row; value(0) gives an empty string, and so 0, only if the query
    // returned none.
    int Cupons() { return Confirmado("SELECT COUNT(*) FROM cupomsorteio").value(0).toInt(); }

    // A city of 0 or below writes NULL; the default document is eleven digits, the length the
    // national mask fills exactly.
    void Pessoa(int pCod, const QString& pNome, int pCidade = 10, const QString& pDoc = QStringLiteral("12345678909")) {
        Executar(QStringLiteral("INSERT INTO pessoa (pes_codigo, cid_codigo, pes_nome, pes_endere, pes_fonere, "
                                "pes_fonece, pes_email, pes_cnpjf) VALUES (%1, %2, '%3', 'Rua A, 1', "
                                "'5133334444', '', 'h%1@ex.com', '%4')")
                     .arg(pCod)
                     .arg(pCidade > 0 ? QString::number(pCidade) : QStringLiteral("NULL"), pNome, pDoc));
    }
    void Estadia(int pEsa, int pApto, const char* pEstado = "O", int pAtivo = 1) {
        // Values go in by position: stay code, room, user 5, state and active flag; "O" with 1 is
        // the occupied, active stay that qualifies.
        Executar(QStringLiteral("INSERT INTO estadoap VALUES (%1, %2, 5, '%3', %4)").arg(pEsa).arg(pApto).arg(pEstado).arg(pAtivo));
    }
    // Arrival on pEntrada at pHora, departure pNoites later (no departure when negative).
    void Hospede(int pPsh, int pEsa, int pPessoa, QDate pEntrada, QTime pHora, int pNoites, int pConta,
                 int pAcompanhante = 0, int pAtivo = 1) {
        // A negative pNoites writes NULL as departure; otherwise departure is pNoites days after
        // arrival, and the generation tests show one coupon per night, so 3 gives three coupons.
        const QString saida = pNoites < 0 ? QStringLiteral("NULL")
                                          : u'\'' + pEntrada.addDays(pNoites).toString(Qt::ISODate) + u'\'';
        Executar(QStringLiteral("INSERT INTO peshosp VALUES (%1, %2, %3, %4, '%5', '%6', %7, %8, %9)")
                     .arg(pPsh)
                     .arg(pEsa)
                     .arg(pPessoa)
                     .arg(pConta ? QString::number(pConta) : QStringLiteral("NULL"), pEntrada.toString(Qt::ISODate),
                          pHora.toString(QStringLiteral("hh:mm:ss")), saida)
                     .arg(pAtivo)
                     .arg(pAcompanhante));
    }

    // pHospedes guests of pNoites nights from 1 July, one stay each.
    void Lotar(int pHospedes, int pNoites) {
        // Each guest has his own person, stay in room 1 and account equal to his number; arrival
        // minutes i % 60 make the arrival order follow i.
        for (int i = 1; i <= pHospedes; ++i) {
            Executar(QStringLiteral("INSERT INTO pessoa (pes_codigo, pes_nome) VALUES (%1, 'H%1')").arg(i));
            Executar(QStringLiteral("INSERT INTO estadoap VALUES (%1, 1, 5, 'O', 1)").arg(i));
            // Departure day is 1 + pNoites, two digits, so pNoites 8 gives day 09 and eight
            // nights; 30 guests of 8 nights is the 240 coupons the long-run tests expect.
            Executar(QStringLiteral("INSERT INTO peshosp VALUES (%1, %1, %1, %1, '2017-07-01', '10:%2:00', "
                                    "'2017-07-%3', 1, 0)")
                         .arg(i)
                         .arg(i % 60, 2, 10, QChar(u'0'))
                         .arg(1 + pNoites, 2, 10, QChar(u'0')));
        }
    }

    // The one settings object the program reads while printing and generating; setting it here
    // changes what the next call does.
    TConfigSorteio& Config() { return TConfigSorteio::GetInstance(); }
    QString Ini() const { return fDm->Ini(); }

    std::optional<DmTeste> fDm;
    TRespondedorRoteiro roteiro;
    ProgressoGravado progresso;
};

// --- printing a coupon, as the receipt printer receives it ----------------------------

class ImpressaoCupom : public CupomTeste {
protected:
    void SetUp() override {
        CupomTeste::SetUp();
        EXIGIR_CUPS();
        // A queue made for the test; every job sent to it can be read back whole with
        // ProximoTrabalho.
        fila = std::make_unique<ImpressoraTeste>();
        ASSERT_TRUE(fila->Criada());
        // The name is written with two leading blanks and the prints still reach the queue, so the
        // name is read trimmed.
        TIni::Write(Ini(), "CFG", "IMPGOF", QStringLiteral("  ") + fila->Nome());
        TIni::Write(Ini(), "IMPRESSORA_NAO_FISCAL", "FABRICANTE", "ELGIN");
        // These texts reach the paper uppercased with their accents removed, as Cabecalho and
        // Rodape expect.
        Config().SetNomePromocao(QStringLiteral("Férias Premiadas"));
        Config().SetTextoCupom(QStringLiteral("Boa sorte!"));
        Config().SetSlogan(QStringLiteral("Hospede-se e concorra"));
        Config().SetExibirDadosContaCupom(true);
    }
    void Cupom(int pCodigo, const QString& pNome, const QString& pDoc, int pCidade, const QString& pFone1,
               const QString& pFone2, const QString& pEmail, const QString& pEndereco, int pConta,
               const QString& pApto, const QString& pUsuario, const QString& pCheckIn) {
        // The name's quotes are doubled for SQL; city 0 writes NULL and an empty check-in writes
        // NULL.
        Executar(QStringLiteral("INSERT INTO cupomsorteio (cps_codigo, cps_data, cps_nome, cps_fone1, cps_fone2, "
                                "cps_email, cps_endereco, cid_codigo, pes_codigo, psh_codigo, esa_codigo, cps_usuarg, "
                                "cps_datarg, cps_usuckinnome, cps_documento, cps_aptonum, cps_datacheckin, cta_codigo) "
                                "VALUES (%1, '2017-07-05', '%2', '%3', '%4', '%5', '%6', %7, 1, 1, 1, 5, '2017-07-04', "
                                "'%8', '%9', '%10', %12, %11)")
                     .arg(pCodigo)
                     .arg(QString(pNome).replace(u'\'', QStringLiteral("''")), pFone1, pFone2, pEmail, pEndereco,
                          pCidade ? QString::number(pCidade) : QStringLiteral("NULL"), pUsuario, pDoc, pApto,
                          QString::number(pConta), pCheckIn.isEmpty() ? QStringLiteral("NULL") : u'\'' + pCheckIn + u'\''));
    }
    // A coupon with every field filled, for a Brazilian guest.
    void CupomCompleto(int pCodigo = 123) {
        // Every field filled, with a name holding an apostrophe and accents, which the printout
        // drops.
        Cupom(pCodigo, QStringLiteral("Joana D'Ávila Souza"), QStringLiteral("12345678909"), 10,
              QStringLiteral("51999998888"), QStringLiteral("5133334444"), QStringLiteral("joana@exemplo.com.br"),
              QStringLiteral("Rua das Hortênsias, 45"), 777, QStringLiteral("101"), QStringLiteral("Marta Recepção"),
              QStringLiteral("2017-07-04 14:35:00"));
    }
    static QStringList Cabecalho(int pCodigo = 123) {
        // The hotel's phone is stored as bare digits and printed with its area code in
        // parentheses, after the hotel's city and state.
        return {Centro(QStringLiteral("Pousada Águia Serrana")), Centro(QStringLiteral("Gramado/RS (54) 3286-1234")),
                kHifens, Centro(QStringLiteral("PROMOCAO")), Centro(QStringLiteral("FERIAS PREMIADAS")), kHifens,
                Centro(QStringLiteral("CUPOM N %1      DATA 05/07/2017").arg(pCodigo)), QString()};
    }
    static QStringList Rodape() {
        return {Centro(QStringLiteral("BOA SORTE!")), kHifens, Centro(QStringLiteral("HOSPEDE-SE E CONCORRA"))};
    }
    QByteArray Trabalho() {
        // Reads the next job from the queue; when none came the check fails and an empty array is
        // returned, which LinhasDoTrabalho turns into no lines.
        const auto job = fila->ProximoTrabalho();
        EXPECT_TRUE(job.has_value()) << "no job reached the printer";
        return job.value_or(QByteArray());
    }
    std::unique_ptr<ImpressoraTeste> fila;
};

// The bytes expected after the last line for the maker SetUp writes into the settings.
const QByteArray kCorteElgin = Bytes({29, 86, 0});

TEST_F(ImpressaoCupom, AFullCouponIsFortyColumnsOfLinesThenThePaperCut) {
    CupomCompleto();
    TCmdCupom().ImprimirCupom(123);
    const QStringList esperado =
        Cabecalho() +
        QStringList{"     NOME: JOANA DAVILA SOUZA", "", "      CPF: 123.456.789-09", "",
                    "   FONE 1: (51) 99999-8888", "", "   FONE 2: (51) 3333-4444", "",
                    "   E-MAIL: JOANA@EXEMPLO.COM.BR", "", " ENDERECO: RUA DAS HORTENSIAS, 45", "",
                    "CIDADE/UF: GRAMADO/RS", "", kHifens, Centro("DADOS DA CONTA"), "  CONTA: 777",
                    "   APTO: 101", "ENTRADA: 04/07/2017 14:35", "USUARIO: MARTA RECEPCAO", kHifens} +
        Rodape();
    EXPECT_EQ(Trabalho(), Impresso(esperado) + kCorteElgin);
    // No message was asked for: the print went through without prompting the clerk.
    EXPECT_TRUE(roteiro.Pedidos().isEmpty());
}

// One empty-fields case: whether empty fields are hidden, whether account data is printed, and the
// lines expected between header and footer.
struct CasoVazios {
    const char* nome;
    bool ocultar;
    bool conta;
    QStringList meio; // the lines between the header and the footer
};

// Lets the test framework print a case by its name instead of its bytes.
void PrintTo(const CasoVazios& c, std::ostream* os) { *os << c.nome; }

class CamposVazios : public ImpressaoCupom, public ::testing::WithParamInterface<CasoVazios> {};

TEST_P(CamposVazios, EmptyFieldsLeaveALineToFillInUnlessHidden) {
    const CasoVazios& c = GetParam();
    Config().SetOcultarCamposVazios(c.ocultar);
    Config().SetExibirDadosContaCupom(c.conta);
    // Only the name is filled; the lone blank of the second phone counts as empty, and account 0
    // is the only account value given.
    Cupom(124, "Ana", "", 0, "", " ", "", "", 0, "", "", "");
    TCmdCupom().ImprimirCupom(124);
    EXPECT_EQ(LinhasDoTrabalho(Trabalho()), Cabecalho(124) + c.meio + Rodape());
}

// Labels are eleven characters wide ("      CPF: "), and 27 underscores bring the line to 38
// columns; the account block's labels are nine wide, so 29 underscores give the same 38.
const QString kTraco27(27, u'_');
const QString kTraco29(29, u'_');

// Each case's name becomes the test's name.
INSTANTIATE_TEST_SUITE_P(
    TCmdCupom, CamposVazios,
    ::testing::Values(
        CasoVazios{"MostradosSemConta", false, false,
                   {"     NOME: ANA", "", "      CPF: " + kTraco27, "", "   FONE 1: " + kTraco27, "",
                    "   FONE 2: " + kTraco27, "", "   E-MAIL: " + kTraco27, "", " ENDERECO: " + kTraco27, "",
                    "CIDADE/UF: " + kTraco27, "", kHifens}},
        CasoVazios{"MostradosComConta", false, true,
                   {"     NOME: ANA", "", "      CPF: " + kTraco27, "", "   FONE 1: " + kTraco27, "",
                    "   FONE 2: " + kTraco27, "", "   E-MAIL: " + kTraco27, "", " ENDERECO: " + kTraco27, "",
                    "CIDADE/UF: " + kTraco27, "", kHifens, Centro("DADOS DA CONTA"), "  CONTA: 0",
                    "   APTO: " + kTraco29, "ENTRADA: " + kTraco29, "USUARIO: " + kTraco29, kHifens}},
        // Account 0 is a value: it prints even when empty fields are hidden.
        CasoVazios{"OcultosComConta", true, true,
                   {"     NOME: ANA", "", kHifens, Centro("DADOS DA CONTA"), "  CONTA: 0", kHifens}},
        CasoVazios{"OcultosSemConta", true, false, {"     NOME: ANA", "", kHifens}}),
    [](const auto& info) { return std::string(info.param.nome); });

TEST_F(ImpressaoCupom, CouponTextAndSloganWrapCentredOnThirtyEightColumns) {
    const struct {
        QString texto;
        QString slogan;
        QStringList linhas; // from the text to the end
    } casos[] = {
        {"Concorra a uma TV de 50 polegadas hoje", "", {Centro("CONCORRA A UMA TV DE 50 POLEGADAS HOJE"), kHifens, QString(40, u' ')}},
        // Several words over 38 characters: the first line keeps its leading blank.
        {"Concorra a uma TV de 50 polegadas agora", "boa sorte", {Centro(" CONCORRA A UMA TV DE 50 POLEGADAS"), Centro("AGORA"), kHifens, Centro("BOA SORTE")}},
        // One word longer than a line: a blank line, then the word whole.
        {"Supercalifragilisticexpialidociousssss1", "Ação d'água", {QString(40, u' '), Centro("SUPERCALIFRAGILISTICEXPIALIDOCIOUSSSSS1"), kHifens, Centro("ACAO DAGUA")}},
    };
    // Without the account block, the coupon text follows directly on the fields' closing hyphens.
    Config().SetExibirDadosContaCupom(false);
    CupomCompleto();
    // The same coupon is printed once per case; only the text and slogan settings change between
    // prints.
    for (const auto& c : casos) {
        Config().SetTextoCupom(c.texto);
        Config().SetSlogan(c.slogan);
        TCmdCupom().ImprimirCupom(123);
        const QStringList linhas = LinhasDoTrabalho(Trabalho());
        // Hyphens of row 16 come right before the coupon text.
        const qsizetype inicio = linhas.indexOf(kHifens, 8) + 1;
        // Everything from the coupon text to the end of the job, so the cases hold the wrapped
        // text, the hyphens and the slogan.
        EXPECT_EQ(linhas.mid(inicio), c.linhas) << c.texto.toStdString();
    }
}

TEST_F(ImpressaoCupom, TheDocumentIsLaidIntoTheMaskOfTheGuestsCountry) {
    const struct {
        int cidade;
        QString documento;
        QString linha;
    } casos[] = {
        {10, "12345678000195", "      CPF: 123.456.780-00"}, // 14 digits: the first 11 fill the mask
        {10, "123456789", "      CPF: 123.456.789-"},       // too few: the blanks left are trimmed
        {20, "20-12345678-9", "      CPF: 20-12345678-9"},   // another country: as stored
        {30, "A1 B2", "      CPF: A1 B2"},                   // a city without country
        {0, "123456789", "      CPF: 123456789"},            // no city
    };
    for (const auto& c : casos) {
        // Each case writes coupon 125 again, so the one before is deleted first.
        Executar("DELETE FROM cupomsorteio");
        Cupom(125, "Ana", c.documento, c.cidade, "", "", "", "", 0, "", "", "");
        TCmdCupom().ImprimirCupom(125);
        const QStringList linhas = LinhasDoTrabalho(Trabalho());
        EXPECT_EQ(linhas.value(10), c.linha) << c.documento.toStdString();
    }
}

TEST_F(ImpressaoCupom, ThePaperCutFollowsTheMakerAndTheCodesOfTheSettings) {
    const QByteArray bematech = Bytes({29, 249, 32, 0, 27, 116, 8});
    const struct {
        QString fabricante;
        QString codigos;
        QByteArray corte;
    } casos[] = {
        {"daruma", "", Bytes({25, 27, 109})},
        {"BEMATECH", "", bematech + Bytes({27, 119})},
        {"ELGIN", "27,109", Bytes({27, 109})},
        {"BEMATECH", "27,109", bematech + Bytes({27, 109})},
        {"DIEBOLD", "27,m,109", Bytes({27})},
        {"", "", {}},
    };
    CupomCompleto();
    for (const auto& c : casos) {
        TIni::Write(Ini(), "IMPRESSORA_NAO_FISCAL", "FABRICANTE", c.fabricante);
        TIni::Write(Ini(), "IMPRESSORA_NAO_FISCAL", "CODIGOS_ASCII", c.codigos);
        TCmdCupom().ImprimirCupom(123);
        const QByteArray job = Trabalho();
        // Everything after the last line ending is the cut alone.
        EXPECT_EQ(job.mid(job.lastIndexOf("\n\r") + 2), c.corte) << c.fabricante.toStdString();
    }
}

TEST_F(ImpressaoCupom, WithoutAPrinterNameTheDefaultDestinationPrints) {
    TIni::Write(Ini(), "CFG", "IMPGOF", "");
    // With no queue name in the settings, the print must reach the system's default destination,
    // which the test queue is made into here.
    ASSERT_TRUE(fila->TornarPadrao());
    CupomCompleto();
    TCmdCupom().ImprimirCupom(123);
    EXPECT_EQ(LinhasDoTrabalho(Trabalho()).value(6), Centro("CUPOM N 123      DATA 05/07/2017"));
    EXPECT_TRUE(roteiro.Pedidos().isEmpty());
}

TEST_F(ImpressaoCupom, AQueueThatDoesNotExistIsToldWithTheCouponAndOfferedAgain) {
    // A queue name that no printer has, so the print fails before any job is sent.
    TIni::Write(Ini(), "CFG", "IMPGOF", ImpressoraTeste::NomeInexistente());
    CupomCompleto();
    TCmdCupom().ImprimirCupom(123);
    ASSERT_EQ(roteiro.Pedidos().size(), 1);
    EXPECT_EQ(roteiro.Pedidos()[0].Texto, QStringLiteral("A impressora \"%1\" não foi encontrada.\r\n"
                                                         "Cupom não impresso: 123\r\n"
                                                         "Deseja imprimi-lo novamente?")
                                              .arg(ImpressoraTeste::NomeInexistente()));
    // Enter does not send the clerk round again to a printer that is not there.
    EXPECT_EQ(roteiro.Pedidos()[0].BotaoPadrao, TMsgs::Nao);
}

TEST_F(ImpressaoCupom, ReprintAsksForTheNumber) {
    CupomCompleto();
    // Four scripted entries for four calls: an existing coupon, one that does not exist, an empty
    // entry and a cancelled dialog.
    roteiro.ResponderValor(QStringLiteral("123"));
    roteiro.ResponderValor(QStringLiteral("999"));
    roteiro.ResponderValor(QString());
    roteiro.ResponderValor(std::nullopt);
    for (int i = 0; i < 4; ++i)
        TCmdCupom().ImprimirCupom();

    EXPECT_EQ(LinhasDoTrabalho(Trabalho()).value(6), Centro("CUPOM N 123      DATA 05/07/2017"));
    const QList<TPedidoMsg>& p = roteiro.Pedidos();
    // Six requests: each of the four calls asks for a number, and the second and third calls each
    // add a "does not exist" message; the first prints without a message.
    ASSERT_EQ(p.size(), 6);
    EXPECT_TRUE(p[0].PedeValor);
    EXPECT_EQ(p[0].Titulo, QStringLiteral("Reimprimir Cupom"));
    EXPECT_EQ(p[0].Texto, QStringLiteral("Informe o número do cupom que deseja reimprimir."));
    EXPECT_TRUE(p[0].SoNumeros);
    EXPECT_EQ(p[0].Valor, QString());
    const QString naoExiste = QStringLiteral("Número do cupom informado não existe.");
    EXPECT_EQ(p[2].Texto, naoExiste); // 999
    EXPECT_EQ(p[4].Texto, naoExiste); // empty entry reads as 0
    EXPECT_TRUE(p[5].PedeValor);      // cancelled: nothing follows
}

TEST_F(ImpressaoCupom, TheDebugCopyHoldsThePrintoutAndAMissingFolderStopsThePrint) {
    // With DEBUG on, each printed coupon is also written as text into a Debug folder under the
    // database's folder.
    TIni::Write(Ini(), "BD", "DEBUG", true);
    CupomCompleto(57);
    CupomCompleto(58);
    {
        // Printed through the overload that takes a loaded coupon; the folder does not exist yet,
        // so the call throws.
        TCupomSorteio cupom(58, nullptr);
        cupom.Carregar();
        // The Debug folder is not made by the program: nothing is sent.
        EXPECT_THROW(TCmdCupom().ImprimirCupom(cupom), std::exception);
    }
    ASSERT_TRUE(QDir(fDm->Pasta()).mkdir("Debug"));
    const QString arquivo = fDm->Pasta() + "/Debug/cupom57.txt";
    QFile velho(arquivo);
    ASSERT_TRUE(velho.open(QIODevice::WriteOnly));
    // A longer file left from before, so the check below shows the copy replaces it instead of
    // writing over its start.
    velho.write(QByteArray(5000, 'x'));
    velho.close();

    TCmdCupom().ImprimirCupom(57);
    const QByteArray job = Trabalho();
    QFile copia(arquivo);
    ASSERT_TRUE(copia.open(QIODevice::ReadOnly));
    QByteArray esperado;
    // The copy holds the same lines as the job, but each ends in "\r\n" where the printer's end in
    // "\n\r".
    for (const QString& l : LinhasDoTrabalho(job))
        esperado += l.toLatin1() + "\r\n";
    // The older file is replaced, and the failed print before never reached the printer.
    EXPECT_EQ(copia.readAll(), esperado);
    EXPECT_TRUE(esperado.contains("Pousada \xC1guia Serrana"));
    EXPECT_EQ(LinhasDoTrabalho(job).value(6), Centro("CUPOM N 57      DATA 05/07/2017"));
}

// --- generation against the hotel database --------------------------------------------

class GeracaoCupons : public CupomTeste {
protected:
    // Generates with "G&erar"'s arguments, answering the printing offer.
    void Gerar(int pResposta = TMsgs::Nao, bool pAbrindoConta = false, int pEsa = 0) {
        // The answer is queued before the call, because the printing offer is asked during
        // GerarCupons.
        roteiro.Responder(pResposta);
        // User 7 is the registering user each coupon records in cps_usuarg; pEsa 0 and
        // pAbrindoConta false are the general run.
        TCmdCupom().GerarCupons(pEsa, 7, pAbrindoConta);
    }
    QStringList Textos() const {
        QStringList t;
        for (const TPedidoMsg& p : roteiro.Pedidos())
            t << p.Texto;
        return t;
    }
    // The question a successful run asks, with the number of coupons made.
    static QString Oferta(int n) {
        return QStringLiteral("%1 cupom(ns) gerado(s) com sucesso.\r\nDeseja imprimir agora?").arg(n);
    }
    // The arrival day of most guests in these tests.
    const QDate d{2017, 7, 8};
};

TEST_F(GeracaoCupons, OneCouponPerNightNumberedInArrivalOrderWithTheGuestsData) {
    // The name's trailing blanks are expected trimmed in the coupon.
    Pessoa(1, QStringLiteral("Ana Conceição  ")); // accents that a CHARACTER SET NONE column keeps as WIN1252 bytes
    Pessoa(2, "Bruno", 0, " 987 ");
    // With all other phones blank, the fax number ends up as the coupon's second phone and the
    // first is empty.
    Executar("UPDATE pessoa SET pes_fonere = '', pes_fonece = '', pes_foneco = '', pes_fax = '5499990000' WHERE pes_codigo = 2");
    Estadia(1, 1);
    Estadia(2, 2);
    Hospede(10, 1, 1, d, QTime(14, 0, 30), 3, 500);
    Hospede(20, 2, 2, d, QTime(9, 15), 2, 600); // arrived earlier the same day
    Gerar();
    // One question for five coupons, three nights plus two, answered No so nothing prints.
    EXPECT_EQ(Textos(), QStringList{Oferta(5)});
    EXPECT_EQ(roteiro.Pedidos()[0].BotaoPadrao, TMsgs::Sim);
    EXPECT_EQ(roteiro.Pedidos()[0].Icone, TMsgs::IconePergunta);

    // The guest who arrived earlier gets the first numbers, and the coupon dates run one per night
    // from the day after arrival.
    const QStringList esperado{
        "1|09/07/2017|Bruno||5499990000|h2@ex.com|Rua A, 1|null|2|20|2|7|10/07/2017|Marta Recepção|987|102|08/07/2017 09:15:00|600",
        "2|10/07/2017|Bruno||5499990000|h2@ex.com|Rua A, 1|null|2|20|2|7|10/07/2017|Marta Recepção|987|102|08/07/2017 09:15:00|600",
        "3|09/07/2017|Ana Conceição|5133334444||h1@ex.com|Rua A, 1|10|1|10|1|7|10/07/2017|Marta Recepção|12345678909|101|08/07/2017 14:00:30|500",
        "4|10/07/2017|Ana Conceição|5133334444||h1@ex.com|Rua A, 1|10|1|10|1|7|10/07/2017|Marta Recepção|12345678909|101|08/07/2017 14:00:30|500",
        "5|11/07/2017|Ana Conceição|5133334444||h1@ex.com|Rua A, 1|10|1|10|1|7|10/07/2017|Marta Recepção|12345678909|101|08/07/2017 14:00:30|500"};
    const QStringList gravado = Confirmado(
        "SELECT cps_codigo, cps_data, cps_nome, cps_fone1, cps_fone2, cps_email, cps_endereco, cid_codigo, "
        "pes_codigo, psh_codigo, esa_codigo, cps_usuarg, cps_datarg, cps_usuckinnome, cps_documento, cps_aptonum, "
        "CAST(cps_datacheckin AS VARCHAR(30)), cta_codigo FROM cupomsorteio ORDER BY cps_codigo");
    ASSERT_EQ(gravado.size(), 5);
    for (int i = 0; i < 5; ++i) {
        // The check-in's text form is the server's; compare it as a moment.
        QStringList g = gravado[i].split(u'|');
        // Column 16 is the check-in; its first 19 characters are parsed and reformatted, so the
        // server's text form or fractional seconds do not matter.
        g[16] = QDateTime::fromString(g[16].left(19), QStringLiteral("yyyy-MM-dd hh:mm:ss")).toString("dd/MM/yyyy hh:mm:ss");
        EXPECT_EQ(g.join(u'|'), esperado[i]);
    }
}

TEST_F(GeracaoCupons, StaysAndGuestsThatDoNotQualifyGetNothing) {
    for (int p = 1; p <= 6; ++p)
        Pessoa(p, QStringLiteral("P%1").arg(p));
    Estadia(1, 1);
    // These five guests fail one rule each: no night, no departure, inactive guest, room not
    // occupied, inactive stay.
    Hospede(1, 1, 1, d, QTime(10, 0), 0, 0);  // leaves the day he came
    Hospede(2, 1, 2, d, QTime(10, 0), -1, 0); // no departure
    Hospede(3, 1, 3, d, QTime(10, 0), 2, 0, 0, 0); // inactive guest
    Estadia(2, 2, "L");
    Hospede(4, 2, 4, d, QTime(10, 0), 2, 0); // room not occupied
    Estadia(3, 3, "O", 0);
    Hospede(5, 3, 5, d, QTime(10, 0), 2, 0); // inactive stay
    Gerar();
    EXPECT_EQ(Textos(), QStringList{kNenhum});
    EXPECT_EQ(Cupons(), 0);

    // Once a guest of it gets a coupon the stay is never taken again.
    Executar("UPDATE peshosp SET psh_dataou = '2017-07-09' WHERE psh_codigo = 1");
    Gerar();
    // A second guest added to the same stay, and the first guest's departure moved later, still
    // give nothing: the stay already has coupons.
    Executar("INSERT INTO peshosp VALUES (6, 1, 6, NULL, '2017-07-08', '12:00:00', '2017-07-12', 1, 0)");
    Executar("UPDATE peshosp SET psh_dataou = '2017-07-20' WHERE psh_codigo = 1");
    Gerar();
    EXPECT_EQ(Textos(), (QStringList{kNenhum, Oferta(1), kNenhum}));
    EXPECT_EQ(Confirmado("SELECT psh_codigo, cps_data FROM cupomsorteio"), QStringList{"1|09/07/2017"});
}

TEST_F(GeracaoCupons, AccompanyingGuestsOnlyWhenTheSettingSaysSo) {
    for (bool acompanhantes : {false, true}) {
        SCOPED_TRACE(acompanhantes);
        Executar("DELETE FROM cupomsorteio");
        Executar("DELETE FROM peshosp");
        Executar("DELETE FROM estadoap");
        Executar("DELETE FROM pessoa");
        Config().SetGerarCupomAcompanhante(acompanhantes);
        Pessoa(1, "Titular");
        Pessoa(2, "Acompanhante");
        Estadia(1, 1);
        Hospede(1, 1, 1, d, QTime(10, 0), 2, 0);
        // The ninth value marks this guest as accompanying; with the setting on he gets his own
        // three coupons, with it off none.
        Hospede(2, 1, 2, d, QTime(10, 5), 3, 0, 1);
        Gerar();
        EXPECT_EQ(Confirmado("SELECT psh_codigo, COUNT(*) FROM cupomsorteio GROUP BY psh_codigo"),
                  acompanhantes ? QStringList({"1|2", "2|3"}) : QStringList{"1|2"});
    }
}

TEST_F(GeracaoCupons, AGuestWithoutAccountTakesTheLastAccountSeenBeforeHim) {
    for (int p = 1; p <= 4; ++p)
        Pessoa(p, QStringLiteral("P%1").arg(p));
    Estadia(1, 1);
    Estadia(2, 2);
    // Guests are taken in arrival order across stays; one without an account takes the account of
    // the last guest seen before him, or 0 if none came before.
    Hospede(1, 1, 1, d, QTime(8, 0), 1, 0);   // none before him: 0
    Hospede(2, 1, 2, d, QTime(9, 0), 1, 300);
    Hospede(3, 2, 3, d, QTime(10, 0), 1, 0);  // another stay, later: 300
    Hospede(4, 2, 4, d, QTime(11, 0), 1, 400);
    Gerar();
    EXPECT_EQ(Confirmado("SELECT psh_codigo, cta_codigo FROM cupomsorteio ORDER BY cps_codigo"),
              (QStringList{"1|0", "2|300", "3|300", "4|400"}));
}

// The clerk must know the run failed, and for which guest, or he presses "Gerar" again and
// again; nothing of the run is kept.
TEST_F(GeracaoCupons, AnErrorBeforeTheCommitKeepsNothingAndShowsTheDatabasesErrorWithTheGuest) {
    Pessoa(1, "Ana");
    Pessoa(2, "FALHA");
    Estadia(1, 1);
    Hospede(1, 1, 1, d, QTime(8, 0), 3, 0);
    Hospede(2, 1, 2, d, QTime(9, 0), 3, 0);
    // A check the second guest's coupons cannot pass, so the run fails after the first guest's
    // coupons were written.
    Executar("ALTER TABLE cupomsorteio ADD CONSTRAINT ck_teste CHECK (cps_nome <> 'FALHA')");
    Gerar();
    // The only message is the error: the printing offer is never asked.
    ASSERT_EQ(roteiro.Pedidos().size(), 1);
    const TPedidoMsg& aviso = roteiro.Pedidos()[0];
    EXPECT_EQ(aviso.Icone, TMsgs::IconeErro);
    EXPECT_TRUE(aviso.Texto.startsWith("Nenhum cupom foi gerado: o banco de dados recusou os cupons do hóspede FALHA (código 2)."))
        << aviso.Texto.toStdString();
    EXPECT_TRUE(aviso.Texto.contains("CK_TESTE")) << "the server's own reason follows";
    EXPECT_EQ(Cupons(), 0);
}

TEST_F(GeracaoCupons, LongRunsShowProgressAndAStoppedRunKeepsNothing) {
    Lotar(30, 8);
    // Cancelled from the first step: the run ends with the "none" message and the rows it wrote
    // are rolled back.
    progresso.cancelar = true;
    Gerar();
    EXPECT_EQ(Cupons(), 0);
    EXPECT_EQ(Textos(), QStringList{kNenhum});

    progresso.cancelar = false;
    progresso.eventos.clear();
    Gerar();
    EXPECT_EQ(Cupons(), 240);
    // One start with the run's maximum and one end at the same position: 30 guests times 8 nights.
    EXPECT_EQ(progresso.eventos, (QStringList{"Gerando cupons... 240", "fim 240"}));
}

TEST_F(GeracaoCupons, PrintingTheRunToAMissingPrinterIsToldOnceWithTheNumbersAndProgress) {
    EXIGIR_CUPS();
    TIni::Write(Ini(), "CFG", "IMPGOF", ImpressoraTeste::NomeInexistente());
    Lotar(30, 8);
    Gerar(TMsgs::Sim);
    EXPECT_EQ(Textos(), (QStringList{Oferta(240), QStringLiteral("A impressora \"%1\" não foi encontrada.\r\n"
                                                                 "Cupons não impressos: 1 a 240\r\n"
                                                                 "Deseja imprimi-los novamente?")
                                                      .arg(ImpressoraTeste::NomeInexistente())}));
    // Events 0 and 1 are the generation's start and end; the printing run starts its own progress
    // with the same count.
    EXPECT_EQ(progresso.eventos.value(2), QStringLiteral("Imprimindo cupons... 240"));
}

TEST_F(GeracaoCupons, APrintingErrorAfterTheCommitKeepsTheCouponsAndIsShown) {
    Pessoa(1, "Ana");
    Estadia(1, 1);
    Hospede(1, 1, 1, d, QTime(8, 0), 2, 0);
    // DEBUG without the folder makes printing throw, as the debug-copy test shows, but only after
    // the coupons were committed.
    TIni::Write(Ini(), "BD", "DEBUG", true); // and no Debug folder
    Gerar(TMsgs::Sim);
    EXPECT_EQ(Cupons(), 2);
    ASSERT_EQ(roteiro.Pedidos().size(), 2);
    // The second message reports the print failure; the coupons stay.
    EXPECT_TRUE(roteiro.Pedidos()[1].Texto.startsWith(
        QStringLiteral("Os cupons foram gravados, mas não foi possível imprimi-los.")));
}

// A typo in the departure year gives one guest thousands of nights. The clerk is asked
// first; a run stopped halfway is looked at coupon by coupon, keeps nothing and leaves the
// next run's numbers close behind.
TEST_F(GeracaoCupons, AStayOfThousandsOfNightsIsAskedForAndStopsCouponByCoupon) {
    Pessoa(1, "Ana");
    Estadia(1, 1);
    // 3650 nights from one stay, large enough that the run asks before making its coupons.
    Hospede(1, 1, 1, d, QTime(8, 0), 3650, 0);
    roteiro.Responder(TMsgs::Nao);
    Gerar();
    const QString pergunta = QStringLiteral("A estadia do apartamento 101, com entrada em 08/07/2017, tem 3650 diárias.\r\n"
                                            "Deseja gerar os cupons desta estadia?");
    EXPECT_EQ(Textos(), (QStringList{pergunta, kNenhum}));
    // The default answer to that question is No.
    EXPECT_EQ(roteiro.Pedidos()[0].BotaoPadrao, TMsgs::Nao);

    constexpr int kParada = 1234;
    // Cancels as soon as the position reaches 1234, so the run must stop exactly there, checking
    // the cancel flag after each coupon.
    progresso.aoPosicionar = [this] { progresso.cancelar = progresso.posicao >= kParada; };
    roteiro.Limpar();
    roteiro.Responder(TMsgs::Sim);
    Gerar();
    EXPECT_EQ(progresso.posicao, kParada);
    EXPECT_EQ(Textos(), (QStringList{pergunta, kNenhum}));
    EXPECT_EQ(Cupons(), 0);

    // The departure mended, the stay is taken again; its numbers follow within one block.
    progresso.aoPosicionar = nullptr;
    progresso.cancelar = false;
    Executar("UPDATE peshosp SET psh_dataou = '2017-07-10' WHERE psh_codigo = 1");
    Gerar();
    const QStringList numeros = Confirmado("SELECT cps_codigo FROM cupomsorteio ORDER BY cps_codigo");
    ASSERT_EQ(numeros.size(), 2);
    EXPECT_GT(numeros[0].toInt(), kParada);
    // Numbers are reserved in blocks of TGeradorCupons::kBloco, so the numbers used by the
    // cancelled run are skipped but the next run starts within one block after them.
    EXPECT_LE(numeros[0].toInt(), kParada + TGeradorCupons::kBloco);
    EXPECT_EQ(numeros[1].toInt(), numeros[0].toInt() + 1);
}

class GeracaoImpressa : public GeracaoCupons {
protected:
    void SetUp() override {
        GeracaoCupons::SetUp();
        EXIGIR_CUPS();
        fila = std::make_unique<ImpressoraTeste>();
        // As in ImpressaoCupom, the jobs go to a test queue and are read back.
        ASSERT_TRUE(fila->Criada());
        TIni::Write(Ini(), "CFG", "IMPGOF", fila->Nome());
        Pessoa(1, "Ana");
        Pessoa(2, "Bruno");
        Estadia(1, 1);
        // Guests of three and two nights in one stay: five coupons, numbers 1 to 3 for the first
        // and 4 and 5 for the second.
        Hospede(1, 1, 1, d, QTime(8, 0), 3, 0);
        Hospede(2, 1, 2, d, QTime(9, 0), 2, 0);
        // Asks for only each guest's first coupon to be printed; the tests show it applies only
        // when an account is being opened.
        Config().SetImpApenasPrimieroCupom(true);
    }
    // The number lines of a run's coupons: a run of a few coupons is one job.
    QStringList Impressos() {
        QStringList cupons;
        // Reads only the next job, so a run's coupons are all expected in one job.
        for (const QString& linha : LinhasDoTrabalho(fila->ProximoTrabalho().value_or(QByteArray())))
            if (linha.contains(QStringLiteral("CUPOM N ")))
                cupons << linha.trimmed();
        return cupons;
    }
    std::unique_ptr<ImpressoraTeste> fila;
};

TEST_F(GeracaoImpressa, OpeningAnAccountOffersEachGuestsFirstCoupon) {
    Gerar(TMsgs::Sim, true);
    EXPECT_EQ(Textos(), QStringList{"5 cupom(ns) gerado(s) com sucesso.\r\n"
                                    "Deseja imprimir o primeiro cupom de cada hóspede agora?"});
    // Numbers 1 and 4: the first coupon of each of the two guests.
    EXPECT_EQ(Impressos(), (QStringList{"CUPOM N 1      DATA 09/07/2017", "CUPOM N 4      DATA 09/07/2017"}));
}

TEST_F(GeracaoImpressa, OtherwiseEveryCouponIsOfferedAndPrintedInOrder) {
    Gerar(TMsgs::Sim, false);
    EXPECT_EQ(Textos(), QStringList{Oferta(5)});
    EXPECT_EQ(Impressos(), (QStringList{"CUPOM N 1      DATA 09/07/2017", "CUPOM N 2      DATA 10/07/2017",
                                         "CUPOM N 3      DATA 11/07/2017", "CUPOM N 4      DATA 09/07/2017",
                                         "CUPOM N 5      DATA 10/07/2017"}));
}

// The last run, or any range, printed again by its numbers: the range offered is this
// computer's last run, and it goes out as one run.
TEST_F(GeracaoImpressa, TheLastRunAndARangeArePrintedAgainByTheirNumbers) {
    TCmdCupom().ImprimirUltimoLote();
    // Before any run on this computer, there is no last run to print again.
    EXPECT_EQ(Textos(), QStringList{"Nenhum lote de cupons foi gerado neste computador."});
    roteiro.Limpar();
    Gerar(TMsgs::Nao, false);
    TCmdCupom().ImprimirUltimoLote();
    const QStringList todos{"CUPOM N 1      DATA 09/07/2017", "CUPOM N 2      DATA 10/07/2017",
                            "CUPOM N 3      DATA 11/07/2017", "CUPOM N 4      DATA 09/07/2017",
                            "CUPOM N 5      DATA 10/07/2017"};
    EXPECT_EQ(Impressos(), todos);

    roteiro.Limpar();
    // With no scripted value each prompt is answered with the value it offers, which are the last
    // run's first and last numbers.
    TCmdCupom().ImprimirFaixa(); // Enter twice: the numbers offered
    ASSERT_EQ(roteiro.Pedidos().size(), 2);
    EXPECT_EQ(roteiro.Pedidos()[0].Valor, QStringLiteral("1"));
    EXPECT_EQ(roteiro.Pedidos()[1].Valor, QStringLiteral("5"));
    EXPECT_EQ(Impressos(), todos);

    // Bounds given in reverse order, 4 then 2, still print coupons 2 to 4.
    roteiro.ResponderValor(QStringLiteral("4"));
    roteiro.ResponderValor(QStringLiteral("2"));
    TCmdCupom().ImprimirFaixa();
    EXPECT_EQ(Impressos(), todos.mid(1, 3));
    roteiro.Limpar();
    // An explicit range with no coupons prints nothing and says so.
    TCmdCupom().ImprimirFaixa(90, 99);
    EXPECT_EQ(Textos(), QStringList{"Nenhum cupom encontrado de 90 a 99."});
}

// --- two front desks at the same moment -----------------------------------------------

// Another computer: its own attachment to the same database and its own transaction.
class OutroComputador {
public:
    OutroComputador() {
        fConexao.SetDatabaseName(Dm().BD()->DatabaseName());
        // The same database and connection parameters as the program, but a separate attachment,
        // so its locks and uncommitted rows are not this desk's.
        fConexao.Params() = Dm().BD()->Params();
        fConexao.Open();
        fTrans = std::make_unique<TTransacao>(&fConexao);
        fTrans->Params() = TDm::GetParamsTransaction(false);
        fSelecao = std::make_unique<TQuery>(&fConexao, fTrans.get());
        fGravacao = std::make_unique<TQuery>(&fConexao, fTrans.get());
        // The generator works on this attachment's two queries and its one transaction; nothing is
        // committed until Confirmar.
        fGerador = std::make_unique<TGeradorCupons>(fSelecao.get(), fGravacao.get());
    }
    ~OutroComputador() {
        // Torn down in reverse of construction: coupons, generator, then the queries that use the
        // transaction, the transaction, and last the connection.
        fCupons.Clear();
        fGerador.reset();
        fSelecao.reset();
        fGravacao.reset();
        fTrans.reset();
        fConexao.Close();
    }
    // Whether this computer got the generation lock; false means another desk holds it.
    bool Travar() { return fGerador->Travar(); }
    int Gerar() {
        // User 9 marks this computer's coupons, so the checks on cps_usuarg tell whose run made
        // them.
        fGerador->Gerar(0, 9, false, fCupons);
        return fCupons.Count();
    }
    void Confirmar() { fTrans->Commit(); }
    void Desfazer() { fTrans->Rollback(); }

private:
    TConexao fConexao;
    std::unique_ptr<TTransacao> fTrans;
    std::unique_ptr<TQuery> fSelecao;
    std::unique_ptr<TQuery> fGravacao;
    std::unique_ptr<TGeradorCupons> fGerador;
    TGenericList<TCupomSorteio> fCupons;
};

const QString kOutroComputador = QStringLiteral("Há cupons sendo gerados em outro computador neste momento.\r\n"
                                                "Aguarde o término e tente novamente.");

TEST_F(GeracaoCupons, TwoDesksAtOnceNeverDoubleAndTheSecondIsTold) {
    // Run with and without a settings row, so the lock does not depend on that row existing.
    for (bool comLinhaConfig : {true, false}) {
        SCOPED_TRACE(comLinhaConfig);
        Executar("DELETE FROM cupomsorteio");
        Executar("DELETE FROM peshosp");
        Executar("DELETE FROM estadoap");
        Executar("DELETE FROM pessoa");
        Executar("DELETE FROM cfgsorteio");
        if (comLinhaConfig)
            Executar("INSERT INTO cfgsorteio (cst_codigo, cst_slogan) VALUES (1, 'x')");
        roteiro.Limpar();
        Lotar(3, 2);

        OutroComputador outro;
        // The other desk takes the lock and makes its six coupons but does not commit yet.
        ASSERT_TRUE(outro.Travar());
        EXPECT_EQ(outro.Gerar(), 6);
        // This desk is refused while the other holds the lock, and says so instead of waiting.
        Gerar();                  // this desk, while the other has not committed yet
        EXPECT_EQ(Textos(), QStringList{kOutroComputador});
        outro.Confirmar();
        // After the other commits, this desk finds every night already covered and makes none.
        Gerar();                  // and after it
        EXPECT_EQ(Textos(), (QStringList{kOutroComputador, kNenhum}));
        EXPECT_EQ(Cupons(), 6);
        // Six distinct guest-and-night pairs among six rows: no night got two coupons.
        EXPECT_EQ(Confirmado("SELECT COUNT(DISTINCT psh_codigo || '-' || cps_data) FROM cupomsorteio"), QStringList{"6"});
        // Every coupon was made by the other computer's user.
        EXPECT_EQ(Confirmado("SELECT DISTINCT cps_usuarg FROM cupomsorteio"), QStringList{"9"});
    }
}

TEST_F(GeracaoCupons, WhileThisDeskGeneratesAnotherCannotStart) {
    Lotar(30, 8);
    std::optional<OutroComputador> outro;
    outro.emplace();
    std::optional<bool> outroTravou;
    // Tries the other computer's lock once, at this desk's first progress step, while its run is
    // still holding the lock.
    progresso.aoPosicionar = [&] {
        if (!outroTravou)
            outroTravou = outro->Travar();
    };
    Gerar();
    ASSERT_TRUE(outroTravou.has_value());
    EXPECT_FALSE(*outroTravou);
    // Ends the other computer's transaction, so its next attempt starts after this desk has
    // committed.
    outro->Desfazer();
    // Once this desk is done the other may run, and finds nothing left to make.
    EXPECT_TRUE(outro->Travar());
    // This desk's 240 coupons are committed and seen, so the other finds nothing left to make.
    EXPECT_EQ(outro->Gerar(), 0);
    outro.reset();
    EXPECT_EQ(Cupons(), 240);
}

} // namespace
