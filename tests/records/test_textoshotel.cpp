// Guest texts as the hotel product keeps them, in both kinds of hotel database: text columns
// declared WIN1252 and text columns of CHARACTER SET NONE holding WIN1252 bytes.
#include "DmTeste.h"
#include "db/ECaractereInvalido.h"
#include "db/TDevolveQuery.h"
#include "db/TDevolveTransacao.h"
#include "db/TDm.h"
#include "db/TQuery.h"
#include "db/TTransacao.h"
#include "records/TCupomSorteio.h"
#include "records/TPremio.h"

#include <QStringEncoder>
#include <gtest/gtest.h>

namespace {
struct CasoTexto {
    const char* texto; // UTF-8
    const char* bytes; // as the hotel product stores it, in hex
};

// The code page's own letters and the characters of its 0x80-0x9F range.
const CasoTexto kTextos[] = {
    {"JOÃO", "4A4FC34F"},
    {"AÇÃO", "41C7C34F"},
    {"Ÿ", "9F"},
    {"€", "80"},
    {"D'ÁVILA – “SÓ” …", "4427C156494C412096209353D3942085"},
};

class TextosHotel : public ::testing::TestWithParam<const char*> {
protected:
    TextosHotel() : fDm(GetParam()) {}

    // Bytes written as the hotel product writes them: raw, past any conversion.
    void GravarBytes(int pPessoa, const QByteArray& pBytes) {
        fDm.Executar(QStringLiteral("INSERT INTO pessoa (pes_codigo, pes_nome, pes_endere) VALUES (%1, x'%2', 'Rua')")
                         .arg(pPessoa)
                         .arg(QString::fromLatin1(pBytes.toHex())));
    }
    // The bytes a column holds, whatever the column's character set.
    QByteArray Bytes(const QString& pColuna, const QString& pTabelaCondicao) {
        TTransacaoPropria t(Dm().GetTransaction());
        TQueryEmprestada q(Dm().GetQuery(t.get()));
        const QVariant v = TDm::GetCod(q.get(), QStringLiteral("SELECT CAST(%1 AS VARCHAR(300) CHARACTER SET OCTETS) FROM %2")
                                                    .arg(pColuna, pTabelaCondicao));
        return v.toString().toLatin1();
    }
    int Contar(const QString& pTabela) {
        return Dm().GetCod(QStringLiteral("SELECT COUNT(*) FROM ") + pTabela).toInt();
    }

    DmTeste fDm;
};

// What the hotel's Windows desks write, by Qt's own table of the code page.
QByteArray Win1252(const QString& pTexto) { return QStringEncoder("windows-1252").encode(pTexto); }
} // namespace

TEST_P(TextosHotel, GuestTextsReadAndCopyAsTheHotelProductStoresThem) {
    int pessoa = 0;
    for (const CasoTexto& c : kTextos) {
        const QString texto = QString::fromUtf8(c.texto);
        SCOPED_TRACE(c.texto);
        const QByteArray bytes = Win1252(texto);
        ASSERT_EQ(bytes.toHex().toUpper(), QByteArray(c.bytes));
        GravarBytes(++pessoa, bytes);
        EXPECT_EQ(Dm().GetCod(QStringLiteral("SELECT pes_nome FROM pessoa WHERE pes_codigo = %1").arg(pessoa)).toString(),
                  texto);

        // A coupon copies the guest's name: the same bytes go into the coupon's column.
        TTransacaoPropria t(Dm().GetTransaction());
        TQueryEmprestada q(Dm().GetQuery(t.get()));
        TCupomSorteio cupom(1, pessoa, pessoa, 1, 0, QDate(2024, 3, 14), QDateTime(QDate(2024, 3, 13), QTime(12, 0)),
                            "101", "Maria", q.get());
        EXPECT_EQ(cupom.Nome(), texto);
        cupom.Incluir();
        t->Commit();
        EXPECT_EQ(Bytes("cps_nome", QStringLiteral("cupomsorteio WHERE pes_codigo = %1").arg(pessoa)), bytes);
    }
}

TEST_P(TextosHotel, TextsTypedInTheProgramAreStoredAsTheHotelProductWritesThem) {
    const QString descricao = QString::fromUtf8("JOÃO AÇÃO Ÿ € “TV”");
    {
        TTransacaoPropria t(Dm().GetTransaction());
        TQueryEmprestada q(Dm().GetQuery(t.get()));
        TPremio premio(0, descricao, 1, q.get());
        premio.Incluir();
        t->Commit();
    }
    EXPECT_EQ(Bytes("pre_descricao", "premio"), Win1252(descricao));
    // A bound parameter travels the same way as a literal.
    {
        TTransacaoPropria t(Dm().GetTransaction());
        TQueryEmprestada q(Dm().GetQuery(t.get()));
        q->SQL() << "UPDATE premio SET pre_descricao = :d";
        q->ParamByName("d") = descricao + QStringLiteral(" 2");
        q->ExecSQL();
        t->Commit();
    }
    EXPECT_EQ(Bytes("pre_descricao", "premio"), Win1252(descricao) + " 2");

    // Column labels the windows show come back as written.
    TQueryEmprestada rotulo(Dm().GetQuery());
    rotulo->SQL() << QString::fromUtf8("SELECT pre_descricao \"Descrição\" FROM premio");
    rotulo->Open();
    EXPECT_EQ(rotulo->Fields(0).FieldName(), QString::fromUtf8("Descrição"));
    EXPECT_EQ(rotulo->FieldByName(QString::fromUtf8("DESCRIÇÃO")).AsString(), descricao + " 2");
}

// One character outside the code page: refused before anything is written, with the field
// and the character named, whether the text goes as a literal or as a parameter.
TEST_P(TextosHotel, ACharacterTheHotelsCodePageLacksIsRefusedNamingFieldAndCharacter) {
    GravarBytes(1, "JO\xC3O");
    struct Caso {
        QString sql;
        QString parametro;
        QString campo;
    };
    const QString fora = QString::fromUtf8("Ł");
    const Caso casos[] = {
        {"UPDATE pessoa SET pes_endere = 'Rua', pes_nome = 'JO" + fora + "O' WHERE pes_codigo = 1", {}, "pes_nome"},
        {"INSERT INTO pessoa (pes_codigo, pes_nome, pes_email) VALUES (2, 'ANA', 'a" + fora + "@x.com')", {}, "pes_email"},
        {"UPDATE pessoa SET pes_nome = :nome WHERE pes_codigo = 1", "JO" + fora + "O", "nome"},
        {"SELECT COUNT(*) FROM pessoa WHERE UPPER(pes_nome) LIKE '%" + fora + "%'", {}, "pes_nome"},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.sql.toStdString());
        TTransacaoPropria t(Dm().GetTransaction());
        TQueryEmprestada q(Dm().GetQuery(t.get()));
        q->SQL() << c.sql;
        if (!c.parametro.isEmpty())
            q->ParamByName("nome") = c.parametro;
        try {
            q->ExecSQL();
            ADD_FAILURE() << "accepted";
        } catch (const ECaractereInvalido& e) {
            EXPECT_EQ(e.Campo(), c.campo);
            EXPECT_EQ(e.Caractere(), char32_t(0x141));
            EXPECT_TRUE(e.Mensagem().contains("\"" + c.campo + "\"")) << e.Mensagem().toStdString();
            EXPECT_TRUE(e.Mensagem().contains("\"" + fora + "\"")) << e.Mensagem().toStdString();
        }
        t->RollbackSilencioso();
    }
    EXPECT_EQ(Bytes("pes_nome", "pessoa WHERE pes_codigo = 1"), QByteArray("JO\xC3O"));
    EXPECT_EQ(Contar("pessoa"), 1);

    // The prize record names its own field, in the user's words.
    TTransacaoPropria t(Dm().GetTransaction());
    TQueryEmprestada q(Dm().GetQuery(t.get()));
    TPremio premio(0, "TV " + fora, 1, q.get());
    try {
        premio.Incluir();
        ADD_FAILURE() << "accepted";
    } catch (const ECaractereInvalido& e) {
        EXPECT_EQ(e.Campo(), QStringLiteral("Descrição"));
    }
    t->RollbackSilencioso();
    EXPECT_EQ(Contar("premio"), 0);
}

// A NUL the hotel product left in a guest's text is dropped from what the program copies;
// one inside a statement's text reaches the server whole instead of cutting it short.
TEST_P(TextosHotel, ANulInAGuestsTextIsDroppedAndNeverCutsAStatement) {
    GravarBytes(1, QByteArray("JO\0\xC3O", 5));
    TTransacaoPropria t(Dm().GetTransaction());
    TQueryEmprestada q(Dm().GetQuery(t.get()));
    TCupomSorteio cupom(1, 1, 1, 1, 0, QDate(2024, 3, 14), QDateTime(QDate(2024, 3, 13), QTime(12, 0)), "101",
                        "Maria", q.get());
    EXPECT_EQ(cupom.Nome(), QString::fromUtf8("JOÃO"));
    cupom.Incluir();
    t->Commit();
    EXPECT_EQ(Bytes("cps_nome", "cupomsorteio"), QByteArray("JO\xC3O"));

    TQueryEmprestada comNul(Dm().GetQuery());
    comNul->SQL() << QStringLiteral("SELECT 'A") + QChar(u'\0') + QStringLiteral("B' || 'C' FROM rdb$database");
    comNul->Open();
    EXPECT_EQ(comNul->Fields(0).AsString(), "ABC");
}

INSTANTIATE_TEST_SUITE_P(Records, TextosHotel, ::testing::Values("WIN1252", "NONE"));

// Bytes the code page leaves undefined, which only a column of CHARACTER SET NONE can hold:
// they read as something (never a crash) and go back to the database unchanged.
TEST(TextosHotelNone, UndefinedBytesReadAndGoBackUnchanged) {
    DmTeste dm("NONE");
    const QByteArray indefinidos("\x81\x8D\x8F\x90\x9D", 5);
    dm.Executar(QStringLiteral("INSERT INTO pessoa (pes_codigo, pes_nome) VALUES (1, x'%1')")
                    .arg(QString::fromLatin1(indefinidos.toHex())));
    const QString lido = Dm().GetCod("SELECT pes_nome FROM pessoa WHERE pes_codigo = 1").toString();
    EXPECT_EQ(lido.size(), 5);
    TTransacaoPropria t(Dm().GetTransaction());
    TQueryEmprestada q(Dm().GetQuery(t.get()));
    TCupomSorteio cupom(1, 1, 1, 1, 0, QDate(2024, 3, 14), QDateTime(QDate(2024, 3, 13), QTime(12, 0)), "101", "",
                        q.get());
    cupom.Incluir();
    t->Commit();
    TTransacaoPropria leitura(Dm().GetTransaction());
    TQueryEmprestada bytes(Dm().GetQuery(leitura.get()));
    EXPECT_EQ(TDm::GetCod(bytes.get(), "SELECT CAST(cps_nome AS VARCHAR(20) CHARACTER SET OCTETS) FROM cupomsorteio")
                  .toString()
                  .toLatin1(),
              indefinidos);
}
