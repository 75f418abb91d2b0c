# make demo            build vellmake and compile the example level in a scratch folder
# make test            build everything and run every test
# make check-sanitize  the tests again, built with AddressSanitizer and UBSan
# make fuzz            each fuzz target for FUZZ_SECONDS (60) seconds
# make bench           the performance figures of this machine
# make                 build vellmake, vellview and velltiled
# make install         install them, their manual pages, bash completion and editor
#                      files under PREFIX (/usr/local), inside DESTDIR if given
# make uninstall       remove what make install installed (the same PREFIX and DESTDIR)
# make deb             a Debian package of them all, in BUILD/deb
# make install-tiled   the Tiled extension into your own Tiled (TILED_EXTENSIONS)

BUILD ?= build
GENERATOR := $(if $(shell command -v ninja 2>/dev/null),-G Ninja,)
JOBS := $(shell nproc 2>/dev/null || echo 2)
# Warnings are errors in CI and in the check builds; a user's build only shows them, so
# that a newer compiler's new warning never stops it.
WERROR ?= $(if $(CI),ON,OFF)
CONFIGURE = cmake -S . -B $(BUILD) $(GENERATOR) -DVELL_WERROR=$(WERROR)

# Ninja shows its progress line on a terminal; elsewhere only what the compiler says.
QUIET_BUILD = $(if $(GENERATOR),$$([ -t 1 ] || echo -- --quiet))

SANITIZE = -fsanitize=address,undefined -fno-sanitize-recover=all -fno-omit-frame-pointer
FUZZ_SECONDS ?= 60

PREFIX ?= /usr/local
DESTDIR ?=

.PHONY: all build install uninstall deb install-tiled test demo check-sanitize fuzz bench clean

all: build

build:
	@scripts/deps.sh build
	@$(CONFIGURE) >/dev/null
	@cmake --build $(BUILD) --target vellmake vellview velltiled -j $(JOBS)

install: build
	@cmake --build $(BUILD) --target man
	@DESTDIR="$(DESTDIR)" cmake --install $(BUILD) --prefix "$(PREFIX)" --component Unspecified >/dev/null
	@echo "Installed vellmake, vellview and velltiled in $(DESTDIR)$(PREFIX)/bin, their manual pages," \
	  "bash completion and the Vim and Neovim files"

# What make install puts there, listed by an install into a scratch folder.
uninstall:
	@scratch=$$(mktemp -d) && trap 'rm -rf "$$scratch"' EXIT && \
	  DESTDIR="$$scratch" cmake --install $(BUILD) --prefix /prefix --component Unspecified >/dev/null && \
	  cd "$$scratch/prefix" && find . \( -type f -o -type l \) | while read -r file; do \
	    rm -f "$(DESTDIR)$(PREFIX)/$${file#./}"; done
	@echo "Removed vellmake, vellview, velltiled and their files from $(DESTDIR)$(PREFIX)"

# Tiled reads extensions from each user's own folder only, so this one is for each user.
TILED_EXTENSIONS ?= $(if $(XDG_CONFIG_HOME),$(XDG_CONFIG_HOME),$(HOME)/.config)/tiled/extensions
install-tiled:
	@[ -d editors/tiled ] || { echo "There is no Tiled extension in editors/tiled" >&2; exit 1; }
	@mkdir -p "$(TILED_EXTENSIONS)" && cp editors/tiled/*.js "$(TILED_EXTENSIONS)/"
	@echo "Installed the Tiled extension in $(TILED_EXTENSIONS); start Tiled again to load it"

deb: build
	@scripts/deps.sh deb
	@cmake --build $(BUILD) --target man
	@packaging/build-deb.sh $(BUILD) $(BUILD)/deb

test:
	@scripts/deps.sh test
	@$(CONFIGURE) -DVELL_TESTS=ON >/dev/null
	@cmake --build $(BUILD) -j $(JOBS) $(QUIET_BUILD)
	@scripts/run-tests.sh $(BUILD) $(JOBS)

demo: build
	@rm -rf $(BUILD)/demo && mkdir -p $(BUILD)/demo
	@cp examples/LEV1.MAP $(BUILD)/demo/
	@echo "Compiling examples/LEV1.MAP in $(BUILD)/demo:"
	@cd $(BUILD)/demo && { ../vellmake lev1; status=$$?; echo; ls -l | sed 1d; exit $$status; }
	@echo; echo "To see what the level holds: $(BUILD)/vellview $(BUILD)/demo/lev1"

check-sanitize:
	@scripts/deps.sh test
	@cmake -S . -B $(BUILD)-sanitize $(GENERATOR) -DVELL_WERROR=ON -DCMAKE_BUILD_TYPE=Debug \
	  -DCMAKE_CXX_FLAGS="$(SANITIZE)" -DCMAKE_EXE_LINKER_FLAGS="$(SANITIZE)" >/dev/null
	@cmake --build $(BUILD)-sanitize -j $(JOBS) $(QUIET_BUILD)
	@ASAN_OPTIONS=detect_leaks=1:abort_on_error=1 UBSAN_OPTIONS=print_stacktrace=1:halt_on_error=1 \
	  scripts/run-tests.sh $(BUILD)-sanitize $(JOBS)

fuzz:
	@scripts/deps.sh fuzz
	@CXX=clang++ cmake -S . -B $(BUILD)-fuzz $(GENERATOR) -DVELL_WERROR=ON -DVELL_TESTS=OFF -DVELL_FUZZ=ON \
	  -DCMAKE_BUILD_TYPE=RelWithDebInfo -DCMAKE_CXX_FLAGS="-fsanitize=fuzzer-no-link $(SANITIZE)" \
	  -DCMAKE_EXE_LINKER_FLAGS="$(SANITIZE)" >/dev/null
	@cmake --build $(BUILD)-fuzz -j $(JOBS) $(QUIET_BUILD)
	@scripts/run-fuzzers.sh $(BUILD)-fuzz $(FUZZ_SECONDS)

bench:
	@scripts/deps.sh bench
	@cmake -S . -B $(BUILD)-bench $(GENERATOR) -DVELL_WERROR=$(WERROR) -DVELL_TESTS=OFF -DVELL_BENCH=ON \
	  -DCMAKE_BUILD_TYPE=Release >/dev/null
	@cmake --build $(BUILD)-bench -j $(JOBS)
	@python3 bench/run.py $(BUILD)-bench

clean:
	rm -rf $(BUILD) $(BUILD)-sanitize $(BUILD)-fuzz $(BUILD)-bench
