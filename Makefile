# make demo   build vellmake and compile the example level in a scratch folder
# make test   build everything and run every test
# make        build vellmake

BUILD ?= build
GENERATOR := $(if $(shell command -v ninja 2>/dev/null),-G Ninja,)
JOBS := $(shell nproc 2>/dev/null || echo 2)
CONFIGURE = cmake -S . -B $(BUILD) $(GENERATOR) -DVELL_WERROR=ON

.PHONY: all build test demo clean

all: build

build:
	@scripts/deps.sh build
	@$(CONFIGURE) >/dev/null
	@cmake --build $(BUILD) --target vellmake -j $(JOBS)

test:
	@scripts/deps.sh test
	@$(CONFIGURE) -DVELL_TESTS=ON >/dev/null
	@cmake --build $(BUILD) -j $(JOBS)
	@ctest --test-dir $(BUILD) --output-on-failure -j $(JOBS)

demo: build
	@rm -rf $(BUILD)/demo && mkdir -p $(BUILD)/demo
	@cp examples/LEV1.MAP $(BUILD)/demo/
	@echo "Compiling examples/LEV1.MAP in $(BUILD)/demo:"
	@cd $(BUILD)/demo && { ../vellmake lev1; status=$$?; echo; ls -l | sed 1d; exit $$status; }

clean:
	rm -rf $(BUILD)
