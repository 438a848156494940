#pragma once
// VELUMBRA_ALSO_AVX before a function with loops over many values: on x86-64
// with GCC or Clang (ELF) the function is built twice, for every x86-64
// processor and for those with AVX (four doubles at once instead of two), and
// the faster one is chosen when the program starts. Both run the same
// operations in the same order, and neither fuses a multiplication with an
// addition, so the results are the same bits either way. Elsewhere the
// function is built once; so with Clang, whose multiversioning does not take
// function templates (the fuzz build uses Clang).
#if defined(__x86_64__) && defined(__GNUC__) && !defined(__clang__) && defined(__ELF__)
#define VELUMBRA_ALSO_AVX __attribute__((target_clones("avx", "default")))
#else
#define VELUMBRA_ALSO_AVX
#endif
