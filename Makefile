# make run   installs what is missing, builds, and starts the pet (headless demo without a display)
# make test  installs what is missing, builds, and runs every test on a private headless desktop,
#            in a network namespace of its own (CTEST_ARGS adds ctest arguments, e.g. -R unit_core)
# make fuzz  builds the fuzz harnesses of the parsers and runs each for FUZZ_SECONDS (default 60)
# make package  builds the Debian package $(BUILD)/pinchlet_<version>_<arch>.deb
# make check-macos  compiles the macOS platform layer here, against stand-ins of its system headers
# make windows  cross-builds the Windows program: $(WINDOWS_BUILD)/Pinchlet/ and its zip
# make windows-test  runs the Windows program's tests under wine on a private headless desktop
BUILD ?= build
PACKAGED_BUILD ?= build-packaged
WINDOWS_BUILD ?= build-windows
# Debian's compiler and linker flags for programs it ships (hardening included).
DEB_FLAGS = DEB_BUILD_MAINT_OPTIONS=hardening=+all dpkg-buildflags --get
JOBS ?= $(shell nproc)
CTEST_ARGS ?=

.PHONY: deps build build-user run test fuzz sanitize bench package check-macos windows windows-test clean format

deps:
	@bash scripts/install-deps.sh

build: deps
	@cmake --preset release >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)

# The pet a user runs: warnings never stop this build, whatever the compiler.
build-user: deps
	@cmake --preset user >/dev/null
	@cmake --build build-user -j $(JOBS)

run: build-user
	@bash scripts/run.sh build-user/pinchlet

test: build
	@bash scripts/check-format.sh
	@python3 scripts/check-layers.py src
	@bash scripts/own-network.sh bash scripts/with-desktop.sh ctest --test-dir $(BUILD) --output-on-failure \
	  -j $(JOBS) --timeout 300 $(CTEST_ARGS)

fuzz:
	@bash scripts/install-deps.sh scripts/packages-fuzz.txt
	@bash scripts/fuzz.sh

sanitize: deps
	@bash scripts/sanitizers.sh

bench: build
	@bash bench/setup.sh
	@bash scripts/with-desktop.sh bash bench/run.sh $(BUILD)

package: deps
	@cmake --preset packaged -DCMAKE_CXX_FLAGS="$$($(DEB_FLAGS) CPPFLAGS) $$($(DEB_FLAGS) CXXFLAGS)" \
	  -DCMAKE_EXE_LINKER_FLAGS="$$($(DEB_FLAGS) LDFLAGS)" >/dev/null
	@cmake --build $(PACKAGED_BUILD) -j $(JOBS)
	@rm -rf $(PACKAGED_BUILD)/deb && cd $(PACKAGED_BUILD) && cpack -B deb >/dev/null
	@mkdir -p $(BUILD) && rm -f $(BUILD)/pinchlet_*.deb && cp $(PACKAGED_BUILD)/deb/pinchlet_*.deb $(BUILD)/
	@ls $(BUILD)/pinchlet_*.deb

check-macos: deps
	@bash scripts/install-deps.sh scripts/packages-fuzz.txt
	@bash scripts/check-macos.sh

windows:
	@bash scripts/windows/setup.sh
	@bash scripts/windows/build.sh $(WINDOWS_BUILD)

windows-test: windows
	@bash scripts/windows/test.sh $(WINDOWS_BUILD)

clean:
	rm -rf $(BUILD) $(PACKAGED_BUILD) build-user build-asan build-tsan build-fuzz $(WINDOWS_BUILD)

format:
	git ls-files -co --exclude-standard -- 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'bench/*.cpp' 'bench/*.h' 'tools/*.cpp' | xargs clang-format -i
