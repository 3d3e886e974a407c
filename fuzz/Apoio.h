#pragma once
// What every fuzz target shares: texts made from the fuzzer's bytes, and a check that aborts
// (so libFuzzer keeps the input) when a property the callers rely on does not hold.
#include <fuzzer/FuzzedDataProvider.h>

#include <QByteArray>
#include <QString>

#include <cstdio>
#include <cstdlib>

namespace fuzz {

// Any text: UTF-8 as it comes (broken sequences become U+FFFD), or Latin-1 bytes, so control
// characters, the Windows-1252 range and characters outside it all appear.
inline QString texto(FuzzedDataProvider& d, std::size_t maximo = 200)
{
    const std::string s = d.ConsumeRandomLengthString(maximo);
    const QByteArray b(s.data(), static_cast<qsizetype>(s.size()));
    return d.ConsumeBool() ? QString::fromUtf8(b) : QString::fromLatin1(b);
}

[[noreturn]] inline void falha(const char* onde, const QString& detalhe)
{
    std::fprintf(stderr, "propriedade violada: %s: %s\n", onde, detalhe.toUtf8().constData());
    std::abort();
}

#define FUZZ_EXIGE(cond, detalhe) \
    do { if (!(cond)) ::fuzz::falha(#cond, (detalhe)); } while (0)

}  // namespace fuzz
