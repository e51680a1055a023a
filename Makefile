# The two set-up commands of the README:
#   make run   - installs what is missing, builds and starts the program
#   make test  - installs what is missing, builds (with sanitizers) and runs every test
SHELL := /bin/bash
SRC   := $(abspath .)
JOBS  ?= $(shell nproc)
export CCACHE_BASEDIR := $(SRC)
export CCACHE_DIR ?= $(HOME)/.cache/ccache
export CCACHE_MAXSIZE ?= 5G
export CCACHE_SLOPPINESS := pch_defines,time_macros,include_file_mtime,include_file_ctime
# A second checkout of the tree (a worktree) takes the first one's compiles:
# the build folder's own path stays out of the cache key.
export CCACHE_NOHASHDIR ?= 1

.PHONY: deps build run build-test test ci-time bench clean

deps:
	@bash scripts/install-deps.sh

build: deps
	@cmake -S . -B build -G Ninja -DCMAKE_BUILD_TYPE=RelWithDebInfo -DPELX_BUILD_TESTS=OFF >/dev/null
	@cmake --build build -j $(JOBS)

# Root is needed only by "deps", and only when packages are missing.
run: build
	@bash scripts/run.sh build $(ARGS)

# The test build compiles with Clang: with the sanitizers it compiles the
# tree in well under half the time GCC takes (an engine source 8 s against
# 42 s), which keeps a clean build and the tests on two cores within CI's
# time. The program itself (build) stays with GCC, as the benchmarks do.
TEST_COMPILERS := -DCMAKE_C_COMPILER=/usr/bin/clang -DCMAKE_CXX_COMPILER=/usr/bin/clang++

build-test: deps
	@cmake -S . -B build-test -G Ninja -DCMAKE_BUILD_TYPE=Debug -DPELX_SANITIZE=ON -DPELX_BUILD_BENCH=OFF $(TEST_COMPILERS) >/dev/null
	@cmake --build build-test -j $(JOBS)

# The tests that go through a Firebird server use a throw-away server on
# loopback (scripts/fb-test-server.sh) with this test-only SYSDBA password.
# Without that server they are skipped; ctest's result decides either way.
FB_TEST_PASSWORD := pelx-test

# The test programs run in shards (cmake/PelxTargets.cmake). TEST, a regular
# expression over test names ("Suite.Test"), picks tests inside the programs
# (PELX_TEST_FILTER, cmake/test_main.cpp): only each program's first shard
# starts, with the matching tests, plus the other entries whose names match.
# PELX_CI_TIME_NO_SERVER=1 (scripts/ci-time.sh on a shared machine) leaves
# the test server out.
test: build-test
	@if [ "$$PELX_CI_TIME_NO_SERVER" = 1 ]; then \
	  echo "Firebird test server left out (PELX_CI_TIME_NO_SERVER): the server tests will be skipped."; \
	else \
	  trap 'bash "$(SRC)/scripts/fb-test-server.sh" stop' EXIT; \
	  if FB_TEST_PASSWORD='$(FB_TEST_PASSWORD)' bash scripts/fb-test-server.sh start; then \
	    export FB_TEST_SERVER=localhost FB_TEST_PASSWORD='$(FB_TEST_PASSWORD)'; \
	  else \
	    echo "Firebird test server not started: the server tests will be skipped."; \
	  fi; \
	fi; \
	cd build-test && QT_QPA_PLATFORM=offscreen ASAN_OPTIONS=detect_leaks=0 \
	  $(if $(TEST),PELX_TEST_FILTER='$(TEST)',) \
	  ctest --output-on-failure -j $(JOBS) $(if $(TEST),-R '$(TEST)|\.shard1of',)

# A clean clone of the committed tree built and tested on two cores with
# ccache off: the build and test minutes, the tests' summed time and the ten
# slowest (scripts/ci-time.sh).
ci-time:
	@bash scripts/ci-time.sh

bench: build
	@for b in build/bench/bench_*; do [ -x "$$b" ] && "$$b"; done

clean:
	rm -rf build build-test
