# make run   installs what is missing, builds, and starts the pet (headless demo without a display)
# make test  installs what is missing, builds, and runs every test on a private headless desktop
BUILD ?= build
JOBS ?= $(shell nproc)

.PHONY: deps build build-user run test sanitize bench clean format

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
	@bash scripts/with-desktop.sh ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS) --timeout 300

sanitize: deps
	@bash scripts/sanitizers.sh

bench: build
	@bash scripts/with-desktop.sh bash bench/run.sh $(BUILD)

clean:
	rm -rf $(BUILD) build-user build-asan build-tsan

format:
	git ls-files -co --exclude-standard -- 'src/*.cpp' 'src/*.h' 'tests/*.cpp' 'tests/*.h' 'bench/*.cpp' 'bench/*.h' | xargs clang-format -i
