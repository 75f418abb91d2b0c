#!/usr/bin/env python3
"""Prints vellmake's performance figures, all measured in one run on this machine.

usage: bench/run.py BUILD_DIR

BUILD_DIR holds the built vellmake and vellview, and bench/screen_check, bench/lsp_latency and
bench/vell_bench from a build with -DVELL_BENCH=ON. Whole-process wall times come from this script's own clock
(medians over repeated runs), peak resident memory from /usr/bin/time.
"""

import base64
import fcntl
import json
import os
import re
import shutil
import statistics
import struct
import subprocess
import sys
import tempfile
import termios
import time
import zlib

ROOT = os.path.dirname(os.path.dirname(os.path.abspath(__file__)))


def spawn_logged(argv, cwd, errors_too=False):
    """Runs argv in cwd with its output (and, with errors_too, its error output) to
    /dev/null; returns the wall time in seconds."""
    null = os.open(os.devnull, os.O_WRONLY)
    start = time.perf_counter()
    old = os.getcwd()
    os.chdir(cwd)
    try:
        actions = [(os.POSIX_SPAWN_DUP2, null, 1)]
        if errors_too:
            actions.append((os.POSIX_SPAWN_DUP2, null, 2))
        pid = os.posix_spawn(argv[0], argv, os.environ, file_actions=actions)
    finally:
        os.chdir(old)
    os.waitpid(pid, 0)
    elapsed = time.perf_counter() - start
    os.close(null)
    return elapsed


def peak_rss_kb(argv, cwd):
    out = subprocess.run(["/usr/bin/time", "-f", "%M"] + argv, cwd=cwd, stdout=subprocess.DEVNULL,
                         stderr=subprocess.PIPE, text=True, check=False)
    return int(out.stderr.strip().splitlines()[-1])


def run_in_terminal(argv, cwd, width=80, height=25, bytes_per_second=None):
    """Runs argv on a pseudo-terminal whose reader drains it as fast as it can, or at
    bytes_per_second. Returns (seconds until the program ended, seconds until the reader
    was done, everything the program sent)."""
    master, slave = os.openpty()
    fcntl.ioctl(slave, termios.TIOCSWINSZ, struct.pack("HHHH", height, width, 0, 0))
    old = os.getcwd()
    os.chdir(cwd)
    start = time.perf_counter()
    try:
        pid = os.posix_spawn(argv[0], argv, os.environ, file_actions=[
            (os.POSIX_SPAWN_DUP2, slave, 0), (os.POSIX_SPAWN_DUP2, slave, 1),
            (os.POSIX_SPAWN_DUP2, slave, 2), (os.POSIX_SPAWN_CLOSE, master),
            (os.POSIX_SPAWN_CLOSE, slave)])
    finally:
        os.chdir(old)
    os.close(slave)
    received = bytearray()
    program_end = None
    while True:
        if program_end is None and os.waitpid(pid, os.WNOHANG)[0] == pid:
            program_end = time.perf_counter() - start
        try:
            chunk = os.read(master, 4096 if bytes_per_second else 65536)
        except OSError:
            break
        if not chunk:
            break
        received += chunk
        if bytes_per_second:
            due = start + len(received) / bytes_per_second
            pause = due - time.perf_counter()
            if pause > 0:
                time.sleep(pause)
    reader_end = time.perf_counter() - start
    if program_end is None:
        os.waitpid(pid, 0)
        program_end = time.perf_counter() - start
    os.close(master)
    return program_end, reader_end, bytes(received)


def grid(glyphs="WGMDF#XYZ!@)( $<"):
    line = (glyphs * (100 // len(glyphs) + 1))[:100]
    return (line + "\r\n") * 100


def write(folder, name, text):
    with open(os.path.join(folder, name), "w", newline="") as f:
        f.write(text)


def ms(seconds):
    return f"{seconds * 1000:8.3f} ms"


def tiled_figures(build, work):
    """velltiled on the four areas of the example level, as whole processes."""
    velltiled = os.path.join(build, "velltiled")
    folder = os.path.join(work, "tiled")
    os.mkdir(folder)
    source = os.path.join(folder, "LEV1.MAP")
    shutil.copy(os.path.join(ROOT, "examples", "LEV1.MAP"), source)
    with open(source, "rb") as f:
        original = f.read()
    runs = 20
    export = statistics.median(spawn_logged([velltiled, "export", "--force", "lev1"], folder)
                               for _ in range(runs))
    unchanged = statistics.median(spawn_logged([velltiled, "import", "lev1"], folder)
                                  for _ in range(runs))
    # The floor: reading what export writes and import reads, the map source and the maps.
    files = [source] + [os.path.join(folder, name + ".tmx")
                        for name in ("LEV1-SUB1", "LEV1-SUB2", "LEV1-SUB3", "LEV1-MAIN")]
    floor = statistics.median(spawn_logged(["/bin/cat"] + files, folder) for _ in range(runs))
    # One painted cell in each area: every import then writes the map source anew (and,
    # where the map records what it was exported from, the map's record), so each run
    # starts again from the map source and the maps as painted.
    painted = {}
    for name in ("LEV1-SUB1", "LEV1-SUB2", "LEV1-SUB3", "LEV1-MAIN"):
        path = os.path.join(folder, name + ".tmx")
        with open(path) as f:
            text = f.read()
        start = text.index('<data encoding="csv">\n') + len('<data encoding="csv">\n')
        painted[path] = text[:start] + "4" + text[text.index(",", start):]
    written = []
    for _ in range(runs):
        with open(source, "wb") as f:
            f.write(original)
        for path, text in painted.items():
            with open(path, "w") as f:
                f.write(text)
        written.append(spawn_logged([velltiled, "import", "lev1"], folder))
    with open(source, "wb") as f:
        f.write(original)
    for path, text in painted.items():
        with open(path, "w") as f:
            f.write(text)
    rss = peak_rss_kb([velltiled, "import", "lev1"], folder) / 1024
    # A zlib bomb: 64 MiB of tile ids packed into some 64 KB.
    bomb = base64.b64encode(zlib.compress(b"\x02\x00\x00\x00" * (16 << 20), 9)).decode()
    with open(os.path.join(folder, "LEV1-MAIN.tmx"), "w") as f:
        f.write('<map width="100" height="100"><tileset firstgid="1" name="embedded"/>'
                '<layer width="100" height="100"><data encoding="base64" compression="zlib">'
                + bomb + "</data></layer></map>")
    bomb_time = statistics.median(spawn_logged([velltiled, "import", "lev1"], folder, True)
                                  for _ in range(5))
    bomb_rss = peak_rss_kb([velltiled, "import", "lev1"], folder) / 1024
    # The same four maps saved by Tiled as JSON, nothing changed, found by their names.
    with open(source, "wb") as f:
        f.write(original)
    for name in ("LEV1-SUB1", "LEV1-SUB2", "LEV1-SUB3", "LEV1-MAIN"):
        tmx = os.path.join(folder, name + ".tmx")
        os.remove(tmx)
    subprocess.run([velltiled, "export", "--force", "lev1"], cwd=folder, check=True,
                   stdout=subprocess.DEVNULL)
    for name in ("LEV1-SUB1", "LEV1-SUB2", "LEV1-SUB3", "LEV1-MAIN"):
        tmx = os.path.join(folder, name + ".tmx")
        with open(tmx) as f:
            text = f.read()
        csv = text[text.index('<data encoding="csv">') + 21:text.index("</data>")]
        tileset = re.search(r'<tileset firstgid="1" source="([^"]+)"/>', text).group(1)
        properties = re.findall(r'<property name="([^"]+)" value="([^"]*)"/>', text)
        os.remove(tmx)
        with open(os.path.join(folder, name + ".tmj"), "w") as f:
            json.dump({"type": "map", "version": "1.8", "orientation": "orthogonal",
                       "renderorder": "right-down", "width": 100, "height": 100,
                       "tilewidth": 32, "tileheight": 32, "infinite": False,
                       "properties": [{"name": n, "type": "string", "value": v}
                                      for n, v in properties],
                       "layers": [{"id": 1, "name": name, "type": "tilelayer", "width": 100,
                                   "height": 100, "x": 0, "y": 0, "opacity": 1,
                                   "visible": True,
                                   "data": [int(n) for n in csv.split(",")]}],
                       "tilesets": [{"firstgid": 1, "source": tileset}]}, f, indent=1)
    world = os.path.join(folder, "LEV1.world")
    if os.path.exists(world):
        os.remove(world)  # it names the .tmx maps
    json_import = statistics.median(spawn_logged([velltiled, "import", "lev1"], folder)
                                    for _ in range(runs))
    json_rss = peak_rss_kb([velltiled, "import", "lev1"], folder) / 1024
    print(f"velltiled, the four areas of the example level, median of {runs} runs, each against")
    print(f"`cat` of the map source and the four maps ({ms(floor).strip()})")
    print(f"  export              {ms(export)}   ratio {export / floor:5.2f}")
    print(f"  import, no change   {ms(unchanged)}   ratio {unchanged / floor:5.2f}")
    four_rows = statistics.median(written)
    print(f"  import, 4 rows      {ms(four_rows)}   ratio {four_rows / floor:5.2f}"
          f"   peak resident {rss:6.2f} MB")
    print(f"  import of a zlib bomb ({len(bomb) // 1024} KB of base64 for 64 MiB): refused in "
          f"{ms(bomb_time)}, ratio {bomb_time / floor:5.2f}, peak resident {bomb_rss:6.2f} MB")
    print(f"  import, JSON maps   {ms(json_import)}   ratio {json_import / floor:5.2f}"
          f"   peak resident {json_rss:6.2f} MB")


def city_blocks(count, changing):
    """A map source of `count` city blocks over the ten slots. With `changing`, each block
    gives its slot other bytes than the file holds there when the block ends, so that every
    block writes its record; without, a second run finds every record already in place."""
    blocks = []
    for i in range(count):
        slot = i % 10
        tag = ("east" if (i // 10) % 2 else "west") if changing else "same"
        blocks.append(f"DEFCITY {slot}\r\nNAME\r\nCity {slot} {tag}\r\nBANK\r\nENDDEF\r\n")
    return "".join(blocks) + "HALT\r\n"


def record_figures(vellmake, work, level):
    """The compile that writes every record, as a ratio to the same compile that finds every
    record already in its file: what storing costs beyond reading and converting."""
    print("Records written against records already in their files, log mode, interleaved runs")
    print("                        unchanged      every record new   ratio (goal 2.5 at most)")

    def fill_with_other_bytes():
        for name, size in (("LEV1.CTY", 18990), ("LEV1.SUB", 60000), ("LEV1.MOD", 20000)):
            with open(os.path.join(level, name), "wb") as f:
                f.write(b"\xff" * size)

    def ratio_line(title, same_folder, new_folder, runs, prepare_new=None):
        spawn_logged([vellmake, "lev1"], same_folder)
        same, new = [], []
        for _ in range(runs):
            same.append(spawn_logged([vellmake, "lev1"], same_folder))
            if prepare_new:
                prepare_new()
            new.append(spawn_logged([vellmake, "lev1"], new_folder))
        same_median, new_median = statistics.median(same), statistics.median(new)
        print(f"  {title:20s} {ms(same_median)}   {ms(new_median)}   {new_median / same_median:6.2f}")

    ratio_line("example level", level, level, 30, fill_with_other_bytes)
    folders = []
    for changing in (False, True):
        folder = os.path.join(work, "cities-" + ("new" if changing else "same"))
        os.mkdir(folder)
        write(folder, "LEV1.MAP", city_blocks(10000, changing))
        folders.append(folder)
    ratio_line("10000 city blocks", folders[0], folders[1], 5)


def main():
    if len(sys.argv) != 2:
        sys.exit(__doc__)
    build = os.path.abspath(sys.argv[1])
    vellmake = os.path.join(build, "vellmake")
    screen_check = os.path.join(build, "bench", "screen_check")
    work = tempfile.mkdtemp(prefix="vellmake-bench-")
    try:
        level = os.path.join(work, "level")
        os.mkdir(level)
        shutil.copy(os.path.join(ROOT, "examples", "LEV1.MAP"), level)
        source_bytes = os.path.getsize(os.path.join(level, "LEV1.MAP"))
        print(f"Example level: examples/LEV1.MAP, {source_bytes} bytes: 5 cities, 3 sub-areas, the main area")
        print()

        runs = 30
        # cat, the compile and the check one after the other in each round, so that what
        # else the machine does weighs on all three alike.
        cat, log, check = [], [], []
        for _ in range(runs):
            cat.append(spawn_logged(["/bin/cat", "LEV1.MAP"], level))
            log.append(spawn_logged([vellmake, "lev1"], level))
            check.append(spawn_logged([vellmake, "--check", "lev1"], level))
        cat_median, log_median = statistics.median(cat), statistics.median(log)
        print(f"Log mode, median of {runs} runs, output to /dev/null")
        print(f"  cat LEV1.MAP        {ms(cat_median)}")
        print(f"  vellmake lev1       {ms(log_median)}   ratio {log_median / cat_median:.2f} (target 1.5 at most)")
        print(f"  peak resident       {peak_rss_kb([vellmake, 'lev1'], level) / 1024:6.2f} MB (target 4 MB at most)")
        print()
        record_figures(vellmake, work, level)
        print()

        check_median = statistics.median(check)
        print(f"The check, median of {runs} runs (beside the compile's above), output to /dev/null")
        print(f"  vellmake --check lev1 {ms(check_median)}   against the compile in log mode "
              f"{check_median / log_median:.2f} (target 1.0 at most)")
        # Its memory does not grow with the source: 10 000 city blocks (each a warning, city
        # n defined again, past the first ten) against the example level.
        blocks = os.path.join(work, "check10000")
        os.mkdir(blocks)
        write(blocks, "LEV1.MAP", "".join(
            f"DEFCITY {i % 10}\r\nNAME\r\nCity {i}\r\nARMOR\r\nShop\r\nITEM 1 Helm 5 1\r\n"
            "ENDITEM\r\nBANK\r\nENDDEF\r\n" for i in range(10000)) + "DEFMAP\r\n" + grid())
        example_rss = peak_rss_kb([vellmake, "--check", "lev1"], level) / 1024
        blocks_rss = peak_rss_kb([vellmake, "--check", "lev1"], blocks) / 1024
        print(f"  peak resident       {example_rss:6.2f} MB; on 10 000 city blocks {blocks_rss:6.2f} MB, "
              f"{blocks_rss / example_rss:.2f} times (target 2 at most)")
        print()

        # The level files as the compile writes them into an empty folder (those above hold
        # the bytes the runs before left in records the map source does not define).
        vellview = os.path.join(build, "vellview")
        pictures = os.path.join(work, "pictures")
        os.mkdir(pictures)
        shutil.copy(os.path.join(ROOT, "examples", "LEV1.MAP"), pictures)
        subprocess.run([vellmake, "lev1"], cwd=pictures, stdout=subprocess.DEVNULL, check=True)
        subprocess.run([vellview, "--png", "images", "lev1"], cwd=pictures,
                       stdout=subprocess.DEVNULL, check=True)
        files = ["LEV1.CTY", "LEV1.SUB", "LEV1.MOD"]
        cat_files, png = [], []
        for _ in range(runs):
            cat_files.append(spawn_logged(["/bin/cat"] + files, pictures))
            png.append(spawn_logged([vellview, "--png", "images", "lev1"], pictures))
        cat_files_median, png_median = statistics.median(cat_files), statistics.median(png)
        print(f"Pictures, median of {runs} runs: the four areas and the overview at 4 pixels a cell")
        print(f"  cat of the level files {ms(cat_files_median)}")
        print(f"  vellview --png      {ms(png_median)}   ratio {png_median / cat_files_median:.2f} (target 10 at most)")
        print()

        for title, rate in (("fast reader", None), ("slow reader, 1 MB/s", 1_000_000)):
            program, reader, sent = [], [], b""
            for _ in range(20 if rate is None else 5):
                p, r, sent = run_in_terminal([vellmake, "lev1"], level, bytes_per_second=rate)
                program.append(p)
                reader.append(r)
            output = os.path.join(work, "terminal.out")
            with open(output, "wb") as f:
                f.write(sent)
            check = dict(line.split(" ", 1) for line in subprocess.run(
                [screen_check, level, output, "80", "25"], capture_output=True, text=True,
                check=True).stdout.splitlines())
            print(f"Terminal mode, 80 x 25 pseudo-terminal, {title}, median of {len(program)} runs")
            print(f"  vellmake ran        {ms(statistics.median(program))}")
            print(f"  reader done         {ms(statistics.median(reader))}")
            print(f"  sent to terminal    {len(sent):8d} bytes (target 32768 at most)")
            print(f"  final screen text   {int(check['screen_text_bytes']):8d} bytes")
            print(f"  same screen as the virtual screen: {check['same_screen']}")
            if "difference" in check:
                print(f"  {check['difference']}")
            print()

        print("Scaling, log mode: map sources of n sub-area blocks and the main area, median of 5 runs")
        print("and against `cat` of the same source")
        print("       n     source    total        per block    peak resident   ratio to cat")
        for blocks in (10, 100, 1000):
            folder = os.path.join(work, f"scale{blocks}")
            os.mkdir(folder)
            text = "".join(f"DEFSUBMAP {i % 3 + 1}\r\n" + grid() for i in range(blocks)) + "DEFMAP\r\n" + grid()
            write(folder, "LEV1.MAP", text)
            compiles, cats = [], []
            for _ in range(5):
                cats.append(spawn_logged(["/bin/cat", "LEV1.MAP"], folder))
                compiles.append(spawn_logged([vellmake, "lev1"], folder))
            total, cat_total = statistics.median(compiles), statistics.median(cats)
            rss = peak_rss_kb([vellmake, "lev1"], folder) / 1024
            print(f"  {blocks:6d} {len(text) / 1e6:7.2f} MB {ms(total)} {total / (blocks + 1) * 1e6:9.2f} us "
                  f"{rss:9.2f} MB {total / cat_total:9.2f}")
        print()
        print("The 1000-block source in the terminal: every header line must reach the terminal")
        folder = os.path.join(work, "scale1000")
        for title, rate in (("fast reader", None), ("slow reader, 1 MB/s", 1_000_000)):
            program, reader, sent = run_in_terminal([vellmake, "lev1"], folder, bytes_per_second=rate)
            print(f"  {title:20s} vellmake ran {ms(program)}, reader done {ms(reader)}, {len(sent)} bytes sent")
        print()
        tiled_figures(build, work)
        subprocess.run([os.path.join(build, "bench", "lsp_latency"), vellmake,
                        os.path.join(ROOT, "examples")], check=True)
        print()
        print("In-process benchmarks (Google Benchmark):")
        sys.stdout.flush()
        subprocess.run([os.path.join(build, "bench", "vell_bench"), "--benchmark_min_time=0.2"],
                       check=True, stderr=subprocess.DEVNULL)
    finally:
        shutil.rmtree(work, ignore_errors=True)


if __name__ == "__main__":
    main()
