/*
 * Creates, on a database that lacks them, the record table, its exception and trigger, and the
 * lock table, then the lock row, and serialises draw runs on that row. Each missing object is
 * found by a catalogue count, created and committed on its own; a failure is rolled back and the
 * catalogue read again before it counts as a refusal. TravarExecucao writes the lock row in the
 * caller's transaction and, while Ocupado classifies the error as another holder, retries every
 * 100 ms until the wait runs out.
 */
#include "records/TTabelasSorteio.h"

#include "db/EBancoDados.h"
#include "db/TConexao.h"
#include "db/TQuery.h"
#include "db/TTransacao.h"
#include "records/ESorteioRecusado.h"

#include <QElapsedTimer>
#include <QThread>
#include <array>

namespace {
// Each object is created only when its catalogue count is 0.
struct TObjeto {
    const char* catalogo; // query that counts the object in the catalogue
    const char* ddl;
};

// In creation order: the trigger needs its table and its exception.
const std::array<TObjeto, 4> kObjetos{{
    {"SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'ATASORTEIO'",
     R"SQL(CREATE TABLE atasorteio (
  sor_codigo INTEGER NOT NULL PRIMARY KEY,
  ata_ordem INTEGER NOT NULL UNIQUE,
  ata_tipo SMALLINT NOT NULL,
  ata_automatico SMALLINT NOT NULL,
  ata_dia DATE,
  ata_mes SMALLINT,
  ata_ano SMALLINT,
  ata_dataprevista TIMESTAMP,
  ata_momento TIMESTAMP NOT NULL,
  ata_computador VARCHAR(60),
  ata_usuario VARCHAR(100),
  ata_candidatos INTEGER,
  ata_hash VARCHAR(64),
  ata_indice INTEGER,
  ata_fonte VARCHAR(100),
  ata_cupomdigitado INTEGER,
  ata_cupomvalido SMALLINT,
  cps_codgan INTEGER UNIQUE,
  ata_ganhador VARCHAR(100)))SQL"},
    {"SELECT COUNT(*) FROM RDB$EXCEPTIONS WHERE RDB$EXCEPTION_NAME = 'E_ATASORTEIO_IMUTAVEL'",
     "CREATE EXCEPTION e_atasorteio_imutavel 'O registro de um sorteio realizado não pode ser alterado nem "
     "excluído.'"},
    {"SELECT COUNT(*) FROM RDB$TRIGGERS WHERE RDB$TRIGGER_NAME = 'ATASORTEIO_IMUTAVEL'",
     "CREATE TRIGGER atasorteio_imutavel FOR atasorteio ACTIVE BEFORE UPDATE OR DELETE POSITION 0 AS\n"
     "BEGIN\n  EXCEPTION e_atasorteio_imutavel;\nEND"},
    {"SELECT COUNT(*) FROM RDB$RELATIONS WHERE RDB$RELATION_NAME = 'SORTEIOTRAVA'",
     "CREATE TABLE sorteiotrava (str_codigo INTEGER NOT NULL PRIMARY KEY, str_momento TIMESTAMP)"},
}};

// The query is closed after reading so that the caller can set new text on it at once.
bool Existe(TQuery& q, const char* pCatalogo) {
    q.Close();
    q.SQL() = QStringList{QString::fromLatin1(pCatalogo)};
    q.Open();
    const bool existe = q.Fields(0).AsInteger() > 0;
    q.Close();
    return existe;
}

bool SemPermissao(const EBancoDados& e) {
    // Either of two SQLSTATE values, or a message containing "no permission" in any case, counts
    // as a lack of rights.
    return e.SqlState() == QLatin1String("28000") || e.SqlState() == QLatin1String("42000") ||
           e.Mensagem().contains(QLatin1String("no permission"), Qt::CaseInsensitive);
}

// Both paths throw ESorteioRecusado; only a lack of rights names the connection's user, any other
// failure carries the database's message.
[[noreturn]] void Recusar(TConexao& pConexao, const EBancoDados& e) {
    if (SemPermissao(e))
        throw ESorteioRecusado(
            QStringLiteral("O registro dos sorteios (tabela ATASORTEIO) ainda não existe neste banco de dados e o "
                           "usuário \"%1\" não tem permissão para criá-lo.\rPeça ao administrador do banco de dados "
                           "que conceda essa permissão ou que realize o primeiro sorteio com um usuário que a tenha. "
                           "Nenhum sorteio é realizado sem o seu registro.")
                .arg(pConexao.Param(QStringLiteral("user_name"))));
    throw ESorteioRecusado(QStringLiteral("Não foi possível criar o registro dos sorteios (tabela ATASORTEIO):\r%1")
                               .arg(e.Mensagem()));
}
// The lock row exists before any run takes it: two first runs inserting it at once would
// otherwise meet as a key violation rather than as a lock.
void CriarLinhaDaTrava(TQuery& q) {
    if (Existe(q, "SELECT COUNT(*) FROM sorteiotrava WHERE str_codigo = 1"))
        return;
    try {
        q.SQL() = QStringList{QStringLiteral("INSERT INTO sorteiotrava (str_codigo) VALUES (1)")};
        q.ExecSQL();
        // Committed at once so that other desks see the row before any of them tries to lock it.
        q.Transaction()->Commit();
    } catch (const EBancoDados&) {
        q.Transaction()->RollbackSilencioso(); // another desk made it meanwhile
    }
}
} // namespace

void TTabelasSorteio::Garantir(TConexao& pConexao) {
    TTransacao trans(&pConexao);
    TQuery q(&pConexao, &trans);
    // Each object is committed before the next is looked up, so the trigger is created only after
    // its table and its exception exist.
    for (const TObjeto& objeto : kObjetos) {
        if (Existe(q, objeto.catalogo))
            continue;
        try {
            q.SQL() = QStringList{QString::fromUtf8(objeto.ddl)};
            q.ExecSQL();
            trans.Commit();
        } catch (const EBancoDados& e) {
            trans.RollbackSilencioso();
            // Another desk may have made it in the meantime.
            if (!Existe(q, objeto.catalogo))
                Recusar(pConexao, e);
        }
    }
    CriarLinhaDaTrava(q);
    // Catalogue reads alone may leave the transaction open; it is committed only when still
    // active.
    if (trans.InTransaction())
        trans.Commit();
}

// Relies on the record table being the first entry of kObjetos.
bool TTabelasSorteio::AtaExiste(TQuery& pQry) { return Existe(pQry, kObjetos[0].catalogo); }

bool TTabelasSorteio::Ocupado(const std::exception& pErro) {
    const auto* e = dynamic_cast<const EBancoDados*>(&pErro);
    // Errors that do not come from the database never count as a held lock.
    if (!e)
        return false;
    // lock conflict, deadlock, update conflict; a key violation on the lock row is two
    // desks making it at once
    return e->SqlState() == QLatin1String("40001") || e->Codigo() == 335544345 || e->Codigo() == 335544336 ||
           e->Codigo() == 335544451 ||
           (e->Mensagem().contains(QLatin1String("SORTEIOTRAVA")) && e->SqlState() == QLatin1String("23000"));
}

void TTabelasSorteio::TravarExecucao(TQuery& pQry, int pEsperaMs) {
    QElapsedTimer relogio;
    relogio.start();
    pQry.Close();
    pQry.SQL() = QStringList{QStringLiteral("UPDATE OR INSERT INTO sorteiotrava (str_codigo, str_momento)"),
                             QStringLiteral("VALUES (1, CURRENT_TIMESTAMP) MATCHING (str_codigo)")};
    // The statement is tried before the clock is checked, so even a wait of 0 ms makes one
    // attempt. With the default 10000 ms and 100 ms pauses, about a hundred attempts are made.
    for (;;) {
        try {
            pQry.ExecSQL();
            return;
        } catch (const EBancoDados& e) {
            // Any database error other than a held lock is passed on at once, without retrying.
            if (!Ocupado(e))
                throw;
        }
        if (relogio.elapsed() >= pEsperaMs)
            throw ESorteioOcupado(QStringLiteral("Outro sorteio está sendo realizado em outro computador.\r"
                                                  "Aguarde alguns instantes e tente novamente."));
        QThread::msleep(100);
    }
}
