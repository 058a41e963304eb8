# Top-level entry points: `make test`, `make run`, `make bench`.
BUILD ?= build
JOBS  ?= $(shell nproc 2>/dev/null || echo 2)
CCACHE := $(shell command -v ccache 2>/dev/null)
CMAKE_FLAGS ?= -DCMAKE_BUILD_TYPE=RelWithDebInfo
ifneq ($(CCACHE),)
CMAKE_FLAGS += -DCMAKE_CXX_COMPILER_LAUNCHER=ccache -DCMAKE_C_COMPILER_LAUNCHER=ccache
endif

# The compiler cache hits across clone folders of the same commit (a CI run
# after a developer's build): paths below the source root are hashed relative
# to it, the build folder's own path is not hashed, and the debug information
# names the source root "." (-fdebug-prefix-map, CMakeLists.txt).
export CCACHE_BASEDIR := $(CURDIR)
export CCACHE_NOHASHDIR := 1

.PHONY: deps configure build test run bench check-sanitize clean

deps:
	@sh scripts/install-deps.sh

# Further CMake options for a new build folder, e.g. CI's
# CMAKE_EXTRA=-DKV_WARNINGS_AS_ERRORS=ON (.ci/run).
CMAKE_EXTRA ?=

$(BUILD)/build.ninja:
	cmake -S . -B $(BUILD) -G Ninja $(CMAKE_FLAGS) $(CMAKE_EXTRA)

configure: deps $(BUILD)/build.ninja

build: configure
	cmake --build $(BUILD) -j $(JOBS)

# Every test executable twice: under LC_ALL=C and under LC_ALL=cs_CZ.UTF-8,
# the users' locale (its decimal comma is what strtod, printf and
# std::to_string use once Qt has set it; install-deps makes the locale).
# Both runs take each executable's tests in the order of one seed, printed
# first, so any run (CI's too) can be replayed: GTEST_RANDOM_SEED=N make test
# replays both. The second run goes on when the first has failed; the end
# names the locales that failed.
TEST_LOCALES ?= C cs_CZ.UTF-8
test: build
	@seed=$${GTEST_RANDOM_SEED:-$$(( $$(od -An -N2 -tu2 /dev/urandom) % 99999 + 1 ))}; \
	echo "Test order seed: $$seed (GTEST_RANDOM_SEED=$$seed make test replays it)"; \
	failed=""; \
	for loc in $(TEST_LOCALES); do \
		echo "== tests under LC_ALL=$$loc"; \
		(cd $(BUILD) && LC_ALL=$$loc GTEST_RANDOM_SEED=$$seed QT_QPA_PLATFORM=offscreen \
			ctest --output-on-failure -j $(JOBS)) || failed="$$failed $$loc"; \
	done; \
	if [ -n "$$failed" ]; then \
		echo "Tests failed under LC_ALL:$$failed (seed $$seed: GTEST_RANDOM_SEED=$$seed make test)"; exit 1; \
	fi

run: build
	cd $(BUILD)/bin && ./Korvex

# Timing (not run by CI): the protocol viewer on the full node print of a
# 40^3 task; the graphics program's pictures of a 40^3 task (build and
# replay of each display list); then, last, the calculation engine on
# generated details, per phase. BENCH_SIZES: about how many unknowns; 8000
# is the 20^3 block and 64000 the 40^3 one, e.g.
# `make bench BENCH_SIZES=64000 BENCH_TASKS=block` (its condensing runs take
# long). The engine's part ends with a spilling run of the 40^3 block and
# its factorisation on its own against LAPACK's banded Cholesky from
# OpenBLAS, installed for the bench only (BENCH_FACTOR=0 leaves it out).
BENCH_SIZES ?= 5000 8000 20000
bench: build
	@sh scripts/install-deps.sh --bench
	cmake -S . -B $(BUILD) >/dev/null
	cmake --build $(BUILD) --target bench_calc bench_viewer bench_graphics -j $(JOBS)
	$(BUILD)/bin/bench_viewer
	$(BUILD)/bin/bench_graphics
	$(BUILD)/bin/bench_calc $(BENCH_SIZES)

# AddressSanitizer and UndefinedBehaviorSanitizer (not run by CI: a cold
# build of its own and slower tests): the suite and its tests built with
# -fsanitize=address,undefined in $(SANITIZE_BUILD), then every test. A
# finding of either ends its test with the report and fails the run. The
# build runs its own tools (the database and detail generators), so they
# run under the same options.
SANITIZE_BUILD ?= build-sanitize
SANITIZE_ENV := ASAN_OPTIONS=detect_leaks=1 LSAN_OPTIONS=suppressions=$(CURDIR)/scripts/lsan.supp \
	UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1
check-sanitize: deps
	cmake -S . -B $(SANITIZE_BUILD) -G Ninja $(CMAKE_FLAGS) -DKV_SANITIZE=ON
	$(SANITIZE_ENV) cmake --build $(SANITIZE_BUILD) -j $(JOBS)
	cd $(SANITIZE_BUILD) && $(SANITIZE_ENV) QT_QPA_PLATFORM=offscreen ctest --output-on-failure -j $(JOBS)

clean:
	rm -rf $(BUILD)
