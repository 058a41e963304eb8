// Makes the shipped detail catalogue at build time:
//
//   kv_detailgen <details.txt> <catalogue folder>
//
// Does nothing when the folder already holds Korvex.MKF. Exit code 0 on
// success, 1 with a message on standard error otherwise.
#include <QCoreApplication>
#include <cstdio>
#include <string>

#include "tools/detailgen/detail_seed.h"

int main(int argc, char** argv) {
    QCoreApplication app(argc, argv);
    if (argc != 3) {
        std::fprintf(stderr, "usage: kv_detailgen <details.txt> <catalogue folder>\n");
        return 1;
    }
    std::string error;
    const int rc = kv::GenerateDetailCatalogue(argv[1], argv[2], error);
    if (rc != 0) std::fprintf(stderr, "kv_detailgen: %s\n", error.c_str());
    return rc;
}
