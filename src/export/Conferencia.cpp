/*
 * Reads back a month's court files and checks each one against its layout: line ends, line width,
 * stray control or undefined bytes, and each field's digits, dates, amounts or list codes.
 * confereArquivos opens the files in table order and hands each one's bytes to confereConteudo.
 * confereConteudo walks the CR LF lines and sends every finding through one recording lambda. That
 * lambda caps the listed problems per file while still counting all of them, and it adds the
 * record's type, key and place when the line has the layout's full width. After the contents are
 * checked, the file times are compared to find files from older runs, and leftover ".parcial"
 * files are reported.
 */
#include "export/Conferencia.h"

#include <QDate>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <cstring>

namespace virer::exporta {

namespace {

// The five byte values Windows-1252 leaves undefined.
bool foraDoCp1252(unsigned char c)
{
    return c == 0x81 || c == 0x8D || c == 0x8F || c == 0x90 || c == 0x9D;
}

// Control characters are in the code page but are no text for the court.
bool controle(unsigned char c)
{
    return c < 0x20 || c == 0x7F;
}

// Gives an empty name for any byte not listed here, so callers fall back to its hex form.
QString nomeDoControle(unsigned char c)
{
    switch (c) {
    case 0x00: return QStringLiteral("NUL");
    case 0x09: return QStringLiteral("TAB");
    case 0x0B: return QStringLiteral("tabulação vertical");
    case 0x0C: return QStringLiteral("salto de página");
    case 0x1A: return QStringLiteral("fim de arquivo (SUB)");
    case 0x1B: return QStringLiteral("ESC");
    case 0x7F: return QStringLiteral("DEL");
    default: return {};
    }
}

QString hexa(unsigned char c)
{
    // Two lowercase hex digits, zero-padded: 0x1B gives "0x1b" and 0x05 gives "0x05".
    return QStringLiteral("0x%1").arg(c, 2, 16, QLatin1Char('0'));
}

// A field's bytes as the clerk can read them in a message: control characters and undefined
// bytes spelled out.
QString legivel(const char* p, int n)
{
    // Maps each byte one to one, so the message shows the field at its full width, blanks
    // included.
    QString r;
    for (int i = 0; i < n; ++i) {
        const unsigned char c = static_cast<unsigned char>(p[i]);
        if (controle(c) || foraDoCp1252(c)) {
            const QString nome = nomeDoControle(c);
            r += QLatin1Char('<') + (nome.isEmpty() ? hexa(c) : nome) + QLatin1Char('>');
        } else {
            r += QChar::fromLatin1(p[i]);
        }
    }
    return r;
}

bool soDigitos(const char* p, int n)
{
    for (int i = 0; i < n; ++i)
        if (p[i] < '0' || p[i] > '9')
            return false;
    return true;
}

bool emBranco(const char* p, int n)
{
    for (int i = 0; i < n; ++i)
        if (p[i] != ' ')
            return false;
    return true;
}

// The bytes are ddmmaaaa, so day, month and year are read from offsets 0, 2 and 4. "31022024"
// builds QDate(2024, 2, 31), which is invalid, so the field fails.
bool dataValida(const char* p, int largura)
{
    if (largura != 8 || !soDigitos(p, 8))
        return false;
    auto num = [&](int de, int n) {
        int v = 0;
        for (int i = de; i < de + n; ++i)
            v = v * 10 + (p[i] - '0');
        return v;
    };
    return QDate(num(4, 4), num(2, 2), num(0, 2)).isValid();
}

// 13 digits, a comma, 2 digits: 0000000001234,50.
bool valorValido(const char* p, int largura)
{
    return largura == 16 && soDigitos(p, 13) && p[13] == ',' && soDigitos(p + 14, 2);
}

// Whether the field holds one of the list's codes (each blank-filled to the field's width).
bool naLista(const Campo& c, const char* p)
{
    // The list holds codes separated by any number of blanks. With the list "01 02 10" and a field
    // of width 3, "02 " matches (2 bytes compared, the rest blank), while "021" and " 02" do not.
    // A code longer than the field is never matched.
    const char* codigo = c.lista;
    while (*codigo) {
        while (*codigo == ' ')
            ++codigo;
        const char* fim = codigo;
        while (*fim && *fim != ' ')
            ++fim;
        const int n = int(fim - codigo);
        if (n > 0 && n <= c.largura && std::memcmp(p, codigo, size_t(n)) == 0 && emBranco(p + n, c.largura - n))
            return true;
        codigo = fim;
    }
    return false;
}

// "123  " passes (three digits, then blanks), while "  123", "12 3" and an all-blank field fail
// because at least one leading digit is required.
bool alinhadoAEsquerda(const char* p, int largura)
{
    int n = 0;
    while (n < largura && p[n] >= '0' && p[n] <= '9')
        ++n;
    return n > 0 && emBranco(p + n, largura - n);
}

bool campoValido(const Campo& c, const char* p)
{
    // A blank optional field is accepted before any format check. The amount format is tested
    // ahead of the content kind, so an amount field is judged only by valorValido.
    if (c.opcional && emBranco(p, c.largura))
        return true;
    if (c.formato == Formato::Valor)
        return valorValido(p, c.largura);
    switch (conteudoDe(c)) {
    case Conteudo::Livre:
        return true;
    case Conteudo::Digitos:
        return soDigitos(p, c.largura);
    case Conteudo::DigitosAEsquerda:
        return alinhadoAEsquerda(p, c.largura);
    case Conteudo::Data:
        return dataValida(p, c.largura);
    case Conteudo::Lista:
        return naLista(c, p);
    }
    return true;
}

// What is wrong with one field's bytes, or empty. The text is built only for a field that fails.
QString problemaDoCampo(const Campo& c, const char* p, int pos)
{
    if (campoValido(c, p))
        return {};
    // pos is the field's 0-based offset in the line, and the message gives it 1-based, matching
    // the column numbers of the byte checks.
    const QString valor = QStringLiteral("\"%1\" (posição %2)").arg(legivel(p, c.largura)).arg(pos + 1);
    const QString ouBranco = c.opcional ? QStringLiteral(" ou em branco") : QString();
    if (c.formato == Formato::Valor)
        return QStringLiteral("valor fora da forma 0000000000000,00%1: %2").arg(ouBranco, valor);
    switch (conteudoDe(c)) {
    case Conteudo::Livre:
        break;
    case Conteudo::Digitos:
        return QStringLiteral("campo numérico%1 com %2")
            .arg(c.opcional ? QStringLiteral(" (ou em branco)") : QString(), valor);
    case Conteudo::DigitosAEsquerda:
        return QStringLiteral("número alinhado à esquerda (dígitos seguidos de brancos)%1 com %2").arg(ouBranco, valor);
    case Conteudo::Data:
        return QStringLiteral("data inválida %1; a data é ddmmaaaa, um dia que exista%2").arg(valor, ouBranco);
    case Conteudo::Lista: {
        // The accepted codes are listed with commas so the clerk sees what the court takes.
        QStringList aceitos = QString::fromLatin1(c.lista).split(QLatin1Char(' '), Qt::SkipEmptyParts);
        return QStringLiteral("código %1 fora da lista do tribunal (%2)%3")
            .arg(valor, aceitos.join(QStringLiteral(", ")), ouBranco);
    }
    }
    return {};
}

}  // namespace

// With every part present this gives "desc; registro ACAO, chave 1001; onde corrigir: ...".
// Without a type the key is introduced as "; chave 1001" instead.
QString ProblemaConferencia::mensagem() const
{
    QString r = descricao;
    if (!tipo.isEmpty())
        r += QStringLiteral("; registro ") + tipo;
    if (!chave.isEmpty())
        r += (tipo.isEmpty() ? QStringLiteral("; chave ") : QStringLiteral(", chave ")) + chave;
    if (!onde.isEmpty())
        r += QStringLiteral("; onde corrigir: ") + onde;
    return r;
}

// Line numbers count CR LF-separated lines from 1. resumo.problemas counts every finding, while
// the problems vector receives at most maximoPorArquivo entries per call.
void confereConteudo(const QByteArray& bytes, const DefinicaoArquivo& def, const QString& exibicao,
                     ConferenciaArquivo& resumo, std::vector<ProblemaConferencia>& problemas,
                     int maximoPorArquivo)
{
    const Layout& layout = def.layout;
    const Registro& registro = layout.registro();
    // Set per line: a line of the layout's width, whose record's key is read when a problem needs it.
    const char* texto = nullptr;
    bool linhaInteira = false;
    const Campo* campoAtual = nullptr;  // the field a problem is in, when known

    // Reads texto, linhaInteira and campoAtual at call time, so the loop must set them before any
    // problem of the current line is recorded.
    auto registra = [&](qint64 linha, const QString& campo, const QString& descricao) {
        // The counter always increases. Only the first maximoPorArquivo findings of this file are
        // stored, so with the default cap of 20 the 21st is counted but not listed.
        if (resumo.problemas++ >= maximoPorArquivo)
            return;
        ProblemaConferencia p{exibicao, linha, campo, descricao};
        // The record key is read from the line's bytes, which is only meaningful on a line of the
        // layout's exact width.
        if (linha > 0 && linhaInteira && !registro.vazio()) {
            p.tipo = QString::fromUtf8(registro.tipo);
            p.chave = layout.chave(texto);
            p.onde = QString::fromUtf8(registro.onde);
        }
        // A field that names its own place overrides the record's type, key and place.
        if (linha > 0 && linhaInteira && campoAtual && campoAtual->onde) {
            // Not the record's own value: only where it is kept.
            p.tipo.clear();
            p.chave.clear();
            p.onde = QString::fromUtf8(campoAtual->onde);
        }
        problemas.push_back(std::move(p));
    };

    if (!bytes.isEmpty() && !bytes.endsWith("\r\n"))
        registra(0, {}, QStringLiteral("a última linha não termina com CR LF"));

    const char* dados = bytes.constData();
    const qsizetype total = bytes.size();
    qsizetype inicio = 0;
    qint64 numeroLinha = 0;
    while (inicio < total) {
        // Without a final CR LF the last segment runs to the end of the data. A CR LF at the very
        // end leaves no empty extra line, because the loop stops once inicio reaches total.
        qsizetype fim = bytes.indexOf("\r\n", inicio);
        if (fim < 0)
            fim = total;
        ++numeroLinha;
        const char* linha = dados + inicio;
        texto = linha;
        const int tamanho = int(fim - inicio);
        // With an empty layout no width is enforced and no field checks run. Only the byte checks
        // apply.
        linhaInteira = !layout.vazio() && tamanho == layout.largura();
        campoAtual = nullptr;

        if (!layout.vazio() && !linhaInteira)
            registra(numeroLinha, {},
                     QStringLiteral("linha com %1 caracteres; o layout tem %2").arg(tamanho).arg(layout.largura()));

        // Bytes no text field may hold. A field the court constrains says it below, with its value.
        for (int i = 0; i < tamanho; ++i) {
            const unsigned char c = static_cast<unsigned char>(linha[i]);
            if (!controle(c) && !foraDoCp1252(c))
                continue;
            // Fields can be located by column only on a full-width line. On other lines a bad byte
            // is reported without a field name.
            const int indice = linhaInteira ? layout.campoNaColuna(i) : -1;
            const Campo* campo = indice >= 0 ? &layout.campos()[indice] : nullptr;
            // Constrained fields are skipped here because problemaDoCampo reports them with their
            // value spelled out, so one byte does not give two problems.
            if (campo && (campo->formato == Formato::Valor || conteudoDe(*campo) != Conteudo::Livre))
                continue;
            const QString nome = campo ? QString::fromLatin1(campo->nome) : QString();
            campoAtual = campo;
            if (c == '\r' || c == '\n') {
                registra(numeroLinha, nome, QStringLiteral("quebra de linha solta na coluna %1").arg(i + 1));
            } else if (controle(c)) {
                const QString apelido = nomeDoControle(c);
                const QString qual =
                    apelido.isEmpty() ? hexa(c) : apelido + QStringLiteral(" (") + hexa(c) + QLatin1Char(')');
                registra(numeroLinha, nome,
                         QStringLiteral("caractere de controle %1 na coluna %2; um campo de texto não o aceita")
                             .arg(qual)
                             .arg(i + 1));
            } else {
                registra(numeroLinha, nome,
                         QStringLiteral("byte %1 fora do Windows-1252 na coluna %2").arg(hexa(c)).arg(i + 1));
            }
        }

        if (linhaInteira) {
            int pos = 0;
            for (const Campo& c : layout.campos()) {
                const QString problema = problemaDoCampo(c, linha + pos, pos);
                // Set before recording, so a problem in a field that has its own place points
                // there.
                campoAtual = &c;
                if (!problema.isEmpty())
                    registra(numeroLinha, QString::fromLatin1(c.nome), problema);
                pos += c.largura;
            }
        }
        // Skips the CR LF. When no CR LF was found, fim is total and this ends the loop.
        inicio = fim + 2;
    }
    resumo.linhas = numeroLinha;
}

ResultadoConferencia confereArquivos(const QString& pasta, const QString& unidade, int mes, int ano,
                                     const std::vector<DefinicaoArquivo>& tabela, int maximoPorArquivo)
{
    ResultadoConferencia r;
    // The month enters the prefix through a date built on its first day.
    const QString prefixo = prefixoArquivos(unidade, QDate(ano, mes, 1));
    std::vector<QDateTime> datas;
    for (const DefinicaoArquivo& def : tabela) {
        ConferenciaArquivo resumo;
        resumo.numero = def.numero;
        resumo.arquivo = prefixo + def.nome;
        QFile f(pasta + resumo.arquivo);  // named as the run names them: no separator added
        if (!f.open(QIODevice::ReadOnly)) {
            ++resumo.problemas;
            r.problemas.push_back({resumo.arquivo, 0, {}, QStringLiteral("arquivo não encontrado")});
            // An invalid time keeps datas aligned index by index with r.arquivos and is ignored
            // when the newest time is looked for. A missing file is counted even past the cap.
            datas.emplace_back();
        } else {
            resumo.existe = true;
            datas.push_back(f.fileTime(QFileDevice::FileModificationTime));
            confereConteudo(f.readAll(), def, resumo.arquivo, resumo, r.problemas, maximoPorArquivo);
        }
        r.arquivos.push_back(resumo);
    }

    // A run marks its files with its start time; a copy of the folder may spread them over a
    // moment, hence the margin.
    constexpr qint64 kMargemMs = 2000;
    QDateTime maisNova;
    for (const QDateTime& d : datas)
        if (d.isValid() && (!maisNova.isValid() || d > maisNova))
            maisNova = d;
    const QString formato = QStringLiteral("dd/MM/yyyy hh:mm:ss");
    for (size_t i = 0; i < datas.size(); ++i) {
        // A file is flagged only if it is more than 2000 ms older than the newest one. For
        // example, newest 10:00:05 and file 10:00:02 differ by 3000 ms, so that file is flagged,
        // while a file at 10:00:04 is not.
        if (!datas[i].isValid() || datas[i].msecsTo(maisNova) <= kMargemMs)
            continue;
        ++r.arquivos[i].problemas;
        r.problemas.push_back({r.arquivos[i].arquivo, 0, {},
                               QStringLiteral("gerado em %1, antes da última geração do mês (%2): arquivos de "
                                              "gerações diferentes; gere o mês de novo")
                                   .arg(datas[i].toString(formato), maisNova.toString(formato))});
    }
    // Leftover temporary files are listed but not counted against any file's summary.
    for (const DefinicaoArquivo& def : tabela) {
        const QString temporario = prefixo + def.nome + QStringLiteral(".parcial");
        if (QFileInfo::exists(pasta + temporario))
            r.problemas.push_back({temporario, 0, {},
                                   QStringLiteral("arquivo temporário de uma geração interrompida; gere o mês de novo")});
    }
    return r;
}

}  // namespace virer::exporta
