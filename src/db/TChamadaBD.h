#pragma once

class TConexao;

// One call to the database server on a connection, for as long as the object lives (put
// one on the stack around every call that waits for the server). It bounds the wait with
// the connection's time limit (TVigiaBD) and lets an error raised inside be attributed to
// its connection: an error saying the connection is gone marks it lost, so that the next
// step reconnects. Calls nest (a query's open prepares and fetches): only the outermost
// call on a connection is timed.
class TChamadaBD {
public:
    explicit TChamadaBD(TConexao* pConexao);
    ~TChamadaBD();
    TChamadaBD(const TChamadaBD&) = delete;
    TChamadaBD& operator=(const TChamadaBD&) = delete;

    // The innermost call in progress on this thread, or null.
    static TChamadaBD* Atual();
    TConexao* Conexao() const { return fConexao; }
    // The watchdog had to cancel this call (or the outer call it belongs to).
    bool Esgotada() const;

private:
    TConexao* fConexao;
    TChamadaBD* fAnterior;
    long fTicket = 0;
};
