# make run          build the three programs and start Nutrobix in its data directory
# make test         build and run every test, plainly and under ASan/UBSan
# make package      build the Debian package ($(BUILD)-package/nutrobix_*.deb)
# make screenshots  make the user guide's pictures again (doc/bilder)
# make release      Release builds of the programs with GCC and clang, as packagers build
# make bench        build and run the benchmarks
BUILD ?= build
JOBS ?= $(shell nproc)
CMAKE_FLAGS ?=
# Our own builds treat warnings as errors; a packager's build does not.
TEST_FLAGS = -DNUTROBIX_TESTS=ON -DNUTROBIX_WERROR=ON
PROGRAMS = nutrobix blattlux nutrotab

.PHONY: all deps build run test test-plain test-sanitize package screenshots release bench clean

all: build

deps:
	@tools/install-deps.sh run

# A fresh tree builds only the programs; a tree that `make test` configured keeps its tests.
$(BUILD)/CMakeCache.txt:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo -DNUTROBIX_TESTS=OFF $(CMAKE_FLAGS)

build: deps $(BUILD)/CMakeCache.txt
	cmake --build $(BUILD) -j $(JOBS) --target $(PROGRAMS)

# nutrobix chooses its data directory itself (see README): build/share/nutrobix holds the
# shipped files it seeds from. Options go in RUN_ARGS (make run RUN_ARGS=--pixels).
run: build
	$(BUILD)/bin/nutrobix $(RUN_ARGS)

# Every test runs once: a retry would hide a test that fails now and then. Only a test
# labelled retry_<why> (the label says what outside cause it may meet) gets a second run.
test:
	@tools/install-deps.sh test
	$(MAKE) test-plain test-sanitize

CTEST = ctest --output-on-failure -j $(JOBS)
RETRIED = --no-tests=ignore --repeat until-pass:2 -L '^retry_'

test-plain:
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(TEST_FLAGS) $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS)
	cd $(BUILD) && $(CTEST) -LE '^retry_' && $(CTEST) $(RETRIED)

test-sanitize:
	cmake -S . -B $(BUILD)-asan -DCMAKE_BUILD_TYPE=Debug -DNUTROBIX_SANITIZE=ON $(TEST_FLAGS) $(CMAKE_FLAGS)
	cmake --build $(BUILD)-asan -j $(JOBS)
	cd $(BUILD)-asan && $(CTEST) -LE 'nosanitize|^retry_' && $(CTEST) $(RETRIED) -LE nosanitize

# Built as Debian builds: no build type of our own, dpkg-buildflags' hardened flags.
package:
	@tools/install-deps.sh package
	cmake -S . -B $(BUILD)-package -DCMAKE_BUILD_TYPE=None -DNUTROBIX_TESTS=OFF \
	  -DCMAKE_INSTALL_PREFIX=/usr \
	  -DCMAKE_CXX_FLAGS="$$(dpkg-buildflags --get CXXFLAGS) $$(dpkg-buildflags --get CPPFLAGS)" \
	  -DCMAKE_C_FLAGS="$$(dpkg-buildflags --get CFLAGS) $$(dpkg-buildflags --get CPPFLAGS)" \
	  -DCMAKE_EXE_LINKER_FLAGS="$$(dpkg-buildflags --get LDFLAGS)" $(CMAKE_FLAGS)
	cmake --build $(BUILD)-package -j $(JOBS)
	cd $(BUILD)-package && cpack -G DEB

# The pictures and the Blattlux screen of doc/Benutzerhandbuch.md, from scripted runs on the
# headless back-end, and the herkunft tables of the guide and the README; tests check that
# the committed ones are current (the pages Chromium prints excepted).
screenshots:
	@tools/install-deps.sh bench
	cmake -S . -B $(BUILD) -DCMAKE_BUILD_TYPE=RelWithDebInfo $(TEST_FLAGS) $(CMAKE_FLAGS)
	cmake --build $(BUILD) -j $(JOBS) --target doc_screenshots
	cmake --build $(BUILD) -j $(JOBS) --target blattlux
	tools/screenshots.sh --write $(BUILD)/bin/doc_screenshots $(BUILD)/bin/blattlux
	cmake --build $(BUILD) -j $(JOBS) --target nutrotab
	tools/make_report_picture.sh $(BUILD)/bin/nutrotab share doc/bilder/arztseite.png
	tools/make_label_picture.sh $(BUILD)/bin/nutrotab share doc/bilder/etikett.png
	tools/make_consultation_picture.sh $(BUILD)/bin/nutrotab share doc/bilder/beratung-1.png
	tools/doc_herkunft.sh --write $(BUILD)/bin/nutrotab share

# The programs only (no tests), in Release with both compilers, in parallel.
release:
	@tools/install-deps.sh bench
	$(MAKE) -j2 release-gcc release-clang

release-gcc release-clang: release-%:
	cmake -S . -B $(BUILD)-release-$* -DCMAKE_BUILD_TYPE=Release -DNUTROBIX_TESTS=OFF \
	  -DNUTROBIX_WERROR=ON -DCMAKE_CXX_COMPILER=$(if $(filter gcc,$*),g++,clang++) \
	  -DCMAKE_C_COMPILER=$(if $(filter gcc,$*),gcc,clang) $(CMAKE_FLAGS) >/dev/null
	cmake --build $(BUILD)-release-$* -j $(JOBS)

bench:
	@tools/install-deps.sh bench
	cmake -S . -B $(BUILD)-bench -DCMAKE_BUILD_TYPE=Release -DNUTROBIX_BENCH=ON -DNUTROBIX_TESTS=OFF $(CMAKE_FLAGS)
	cmake --build $(BUILD)-bench -j $(JOBS)
	tools/run-benchmarks.sh $(BUILD)-bench

clean:
	rm -rf $(BUILD) $(BUILD)-asan $(BUILD)-bench $(BUILD)-package $(BUILD)-release-gcc \
	  $(BUILD)-release-clang
