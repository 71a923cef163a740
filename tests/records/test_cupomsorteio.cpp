/*
 * Tests TCupomSorteio, the draw coupon filled from a guest's person row. The fixture inserts
 * person 7 with padded text and an optional city, and Novo builds a coupon for that person with
 * fixed codes, dates, room and check-in user. The tests check how the phones and other fields are
 * copied and trimmed, and the exact UPDATE OR INSERT text and its reload. They also check that a
 * coupon lacking a person or occupancy is neither written nor numbered, plus the helpers that read
 * a name and delete by occupancy.
 */
#include "RegistrosTeste.h"
#include "records/TCupomSorteio.h"

namespace {
// The four columns are stored on the person row, and the last two fields are the expected
// Telefone1 and Telefone2.
struct CasoFones {
    const char* fonere;
    const char* foneco;
    const char* fonece;
    const char* fax;
    const char* fone1;
    const char* fone2;
};

// Shown in the test list instead of the case's raw bytes.
void PrintTo(const CasoFones& c, std::ostream* os) {
    *os << "fonere='" << c.fonere << "' foneco='" << c.foneco << "' fonece='" << c.fonece << "' fax='" << c.fax
        << "'";
}

// The second phone is the first filled of mobile, business and fax, judged before trimming.
const CasoFones kFones[] = {
    {" 111 ", "222", "333", "444", "111", "333"},
    {"", "", "333", "", "", "333"},
    {"", "222", "", "444", "", "222"},
    {"", "", "", "444", "", "444"},
    {"", "", "", "", "", ""},
    {"1", "222", "  ", "444", "1", ""},
};

// Each case inserts its own person 7, and the coupon reads the phones from that row when it is
// built.
class CupomFones : public RegistrosTeste, public ::testing::WithParamInterface<CasoFones> {};

class Cupom : public RegistrosTeste {
protected:
    // A city of 0 or less is stored as NULL. The spaces around the name, address, e-mail and
    // document let the tests see the trimming.
    void InserirPessoa(int pCidade) {
        Executar(
            QStringLiteral("INSERT INTO pessoa (pes_codigo, cid_codigo, pes_nome, pes_endere, pes_fonere, "
                           "pes_email, pes_cnpjf) VALUES (7, %1, '  Ana Souza ', ' Rua A, 1 ', '4833', "
                           "' ana@x.com ', ' 123 ')")
                .arg(pCidade > 0 ? QString::number(pCidade) : "NULL"));
    }
    // The codes 3, 7, 11, 12 and 13 come back as the registering user, person, psh and esa codes,
    // and account, as the reload test shows.
    std::unique_ptr<TCupomSorteio> Novo(TQuery* pQry = nullptr) {
        return std::make_unique<TCupomSorteio>(3, 7, 11, 12, 13, QDate(2024, 3, 14),
                                               QDateTime(QDate(2024, 3, 12), QTime(16, 20, 5)), "101",
                                               "Maria", pQry);
    }
};
} // namespace

TEST_P(CupomFones, CopiesThePhonesOfTheGuest) {
    const CasoFones& c = GetParam();
    Executar(QStringLiteral("INSERT INTO pessoa (pes_codigo, pes_fonere, pes_foneco, pes_fonece, pes_fax) "
                            "VALUES (7, '%1', '%2', '%3', '%4')")
                 .arg(c.fonere, c.foneco, c.fonece, c.fax));
    TCupomSorteio cupom(0, 7, 1, 1, 0, QDate(2024, 3, 14), kAgora, "", "", nullptr);
    // In the last case fonece holds two spaces, so it counts as filled and wins over foneco and
    // fax, then trims to an empty string.
    EXPECT_EQ(cupom.Telefone1(), c.fone1);
    EXPECT_EQ(cupom.Telefone2(), c.fone2);
}

INSTANTIATE_TEST_SUITE_P(Records, CupomFones, ::testing::ValuesIn(kFones));

TEST_F(Cupom, CopiesTheGuestTrimmedAndAMissingPersonLeavesEverythingEmpty) {
    InserirPessoa(40);
    auto cupom = Novo();
    EXPECT_EQ(cupom->Nome(), "Ana Souza");
    EXPECT_EQ(cupom->Endereco(), "Rua A, 1");
    EXPECT_EQ(cupom->EMail(), "ana@x.com");
    EXPECT_EQ(cupom->Documento(), "123");
    EXPECT_EQ(cupom->CidadeCod(), 40);
    EXPECT_EQ(cupom->AptoNumero(), "101");
    EXPECT_EQ(cupom->NomeUsuarioCheckIn(), "Maria");
    EXPECT_EQ(cupom->ContaID(), 13);

    // Person 99 does not exist, so the copied name is empty and the city reads as 0.
    TCupomSorteio semPessoa(3, 99, 11, 12, 13, QDate(2024, 3, 14), kAgora, "101", "Maria", nullptr);
    EXPECT_EQ(semPessoa.Nome(), "");
    EXPECT_EQ(semPessoa.CidadeCod(), 0);
}

TEST_F(Cupom, WritesEveryColumnWithNullCityAndReadsItBack) {
    InserirPessoa(0);
    auto cupom = Novo();
    cupom->Incluir();
    // The generator starts at 0, so the first coupon written gets code 1.
    EXPECT_EQ(cupom->Codigo(), 1) << "numbered by GEN_CUPOMSORTEIO";
    // Dates are written as month/day/year. cps_datarg carries kAgora's date, the city of 0 is
    // written as null, and fone2 is empty because the person has only a residential phone.
    const QStringList esperado{"UPDATE OR INSERT INTO",
                               "cupomsorteio ( cps_codigo",
                               ", cps_data",
                               ", cps_nome",
                               ", cps_fone1",
                               ", cps_fone2",
                               ", cps_email",
                               ", cps_endereco",
                               ", cid_codigo",
                               ", pes_codigo",
                               ", psh_codigo",
                               ", esa_codigo",
                               ", cps_usuarg",
                               ", cps_datarg",
                               ", cps_usuckinnome",
                               ", cps_documento",
                               ", cps_aptonum",
                               ", cps_datacheckin",
                               ", cta_codigo",
                               ")",
                               "VALUES ( 1",
                               ", '03/14/2024'",
                               ", 'Ana Souza'",
                               ", '4833'",
                               ", ''",
                               ", 'ana@x.com'",
                               ", 'Rua A, 1'",
                               ", null",
                               ", 7",
                               ", 11",
                               ", 12",
                               ", 3",
                               ", '03/15/2024'",
                               ", 'Maria'",
                               ", '123'",
                               ", '101'",
                               ", '03/12/2024 16:20:05'",
                               ", 13",
                               ")",
                               "MATCHING (cps_codigo)"};
    EXPECT_EQ(cupom->Qry()->SQL(), esperado);
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM cupomsorteio WHERE cid_codigo IS NULL").toInt(), 1);

    TCupomSorteio lido(1, nullptr);
    lido.Carregar();
    // The NULL city reads back as 0, and the registration date loses its time because the column
    // stores only a date.
    EXPECT_EQ(lido.CidadeCod(), 0);
    EXPECT_EQ(lido.PessoaCod(), 7);
    EXPECT_EQ(lido.PshCod(), 11);
    EXPECT_EQ(lido.EsaCod(), 12);
    EXPECT_EQ(lido.Usuario_RG(), 3);
    EXPECT_EQ(lido.Nome(), "Ana Souza");
    EXPECT_EQ(lido.Data(), QDate(2024, 3, 14));
    EXPECT_EQ(lido.Data_RG(), QDateTime(kAgora.date(), QTime(0, 0))) << "stored as a date";
    EXPECT_EQ(lido.DataCheckIn(), QDateTime(QDate(2024, 3, 12), QTime(16, 20, 5)));
}

TEST_F(Cupom, ACouponWithoutPersonOrOccupancyIsNotWritten) {
    // A code of 0 or less for the person or the occupancy stops the write before the generator is
    // used. The code stays 0, the table stays empty, and the generator stays at 0.
    for (auto [pessoa, ocupacao] : {std::pair{0, 12}, std::pair{7, 0}, std::pair{-1, -1}}) {
        TCupomSorteio cupom(3, pessoa, 11, ocupacao, 13, QDate(2024, 3, 14), kAgora, "101", "Maria", nullptr);
        cupom.Incluir();
        EXPECT_EQ(cupom.Codigo(), 0);
    }
    EXPECT_EQ(Valor("SELECT COUNT(*) FROM cupomsorteio").toInt(), 0);
    EXPECT_EQ(Valor("SELECT GEN_ID(GEN_CUPOMSORTEIO, 0) FROM rdb$database").toInt(), 0);
}

TEST_F(Cupom, PegarNomeGivesTheNameOrEmptyText) {
    Executar("INSERT INTO cupomsorteio (cps_codigo, cps_nome) VALUES (4, 'José')");
    EXPECT_EQ(TCupomSorteio::PegarNome(4), "José");
    // A missing coupon gives an empty name rather than an error.
    EXPECT_EQ(TCupomSorteio::PegarNome(5), "");
}

TEST_F(Cupom, ExcluirPeloEsaCodigoDeletesTheCouponsOfOneOccupancy) {
    Executar("INSERT INTO cupomsorteio (cps_codigo, esa_codigo) VALUES (1, 12)");
    Executar("INSERT INTO cupomsorteio (cps_codigo, esa_codigo) VALUES (2, 12)");
    Executar("INSERT INTO cupomsorteio (cps_codigo, esa_codigo) VALUES (3, 13)");
    std::unique_ptr<TQuery> q(Dm().GetQuery());
    TCupomSorteio::ExcluirPeloEsaCodigo(q.get(), 12);
    // The second SQL line starts with a space. Only coupons 1 and 2 share occupancy 12, so LIST
    // returns "3".
    EXPECT_EQ(q->SQL(), (QStringList{"DELETE FROM cupomsorteio", " WHERE esa_codigo = 12"}));
    EXPECT_EQ(Valor("SELECT LIST(cps_codigo) FROM cupomsorteio").toString(), "3");
}
