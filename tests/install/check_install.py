#!/usr/bin/env python3
"""Installs the build into a temporary prefix and checks the tree as a desktop would use it.

The program finds its language files and help pages beside itself, so the installed one is
started for real, through the desktop entry's Exec line as a file manager runs it with a
.ksdb, for a user who has no settings key yet; strace shows which files it opens.

Usage: check_install.py CMAKE CPACK BUILD_DIR SOURCE_DIR DESKTOP_FILE_VALIDATE
       UPDATE_MIME_DATABASE STRACE
"""
import glob
import os
import re
import shlex
import signal
import struct
import subprocess
import sys
import tempfile
import time
import unittest
import xml.etree.ElementTree as ET

CMAKE, CPACK, BUILD, SOURCE, VALIDATE, UPDATE_MIME, STRACE = sys.argv[1:8]
ICON_SIZES = (16, 22, 24, 32, 48, 64, 128, 256)
OUR_TYPES = {"*.ksdb": "application/x-kaldren-database", "*.ksp": "application/x-kaldren-project"}


def run(cmd, **kw):
    return subprocess.run(cmd, capture_output=True, text=True, **kw)


def desktop_entry(path):
    """The [Desktop Entry] group as a dict of keys."""
    entry, group = {}, None
    with open(path, encoding="utf-8") as f:
        for line in f:
            line = line.rstrip("\n")
            if line.startswith("["):
                group = line
            elif group == "[Desktop Entry]" and "=" in line and not line.startswith("#"):
                key, value = line.split("=", 1)
                entry[key] = value
    return entry


def png_size(path):
    with open(path, "rb") as f:
        head = f.read(24)
    if head[:8] != b"\x89PNG\r\n\x1a\n":
        return None
    return struct.unpack(">II", head[16:24])


class Installed(unittest.TestCase):
    @classmethod
    def setUpClass(cls):
        cls.tmp = tempfile.TemporaryDirectory(prefix="kaldren-install-")
        cls.prefix = os.path.join(cls.tmp.name, "usr")
        done = run([CMAKE, "--install", BUILD, "--prefix", cls.prefix])
        if done.returncode != 0:
            raise AssertionError("cmake --install failed:\n" + done.stdout + done.stderr)
        cls.bin = os.path.join(cls.prefix, "bin")
        # As the program sees its folder: the real path.
        cls.progdir = os.path.realpath(os.path.join(cls.prefix, "lib", "kaldren"))
        cls.share = os.path.join(cls.prefix, "share")
        cls.entry_path = os.path.join(cls.share, "applications", "kaldren.desktop")

    @classmethod
    def tearDownClass(cls):
        cls.tmp.cleanup()

    def test_program_folder_holds_the_program_and_every_file_it_finds_beside_itself(self):
        for name in ("kaldren", "kaldren-cli", "create_settings_key.sh"):
            path = os.path.join(self.progdir, name)
            self.assertTrue(os.access(path, os.X_OK), path)
        # The workbook readers, loaded from beside the programs.
        self.assertTrue(os.path.isfile(os.path.join(self.progdir, "libkaldren_workbooks.so")))
        dist = os.path.join(SOURCE, "dist")
        for root, _, files in os.walk(dist):
            for name in files:
                rel = os.path.relpath(os.path.join(root, name), dist)
                installed = os.path.join(self.progdir, rel)
                self.assertTrue(os.path.isfile(installed), rel)
                with open(os.path.join(root, name), "rb") as a, open(installed, "rb") as b:
                    self.assertEqual(a.read(), b.read(), rel)

    def test_commands_on_the_path_reach_the_installed_programs(self):
        cli = os.path.join(self.bin, "kaldren-cli")
        self.assertTrue(os.path.islink(cli))
        self.assertEqual(os.path.realpath(cli),
                         os.path.realpath(os.path.join(self.progdir, "kaldren-cli")))
        # Relative, so the tree works wherever the prefix is copied (the .deb's staging).
        self.assertFalse(os.path.isabs(os.readlink(cli)))
        shown = run([cli, "--help"])
        self.assertEqual(shown.returncode, 0, shown.stderr)
        self.assertIn("kaldren-cli", shown.stdout + shown.stderr)
        table = run([cli, "table", os.path.join(SOURCE, "examples", "engine_test.ksdb")])
        self.assertEqual(table.returncode, 0, table.stderr)
        self.assertIn("Time", table.stdout)
        # Workbooks are read by the module installed beside the program, found from the
        # command on the PATH too.
        excel = os.path.join(SOURCE, "tests", "data", "fixtures", "excel")
        for book in ("lo_values.xls", "lo_values.xlsx"):
            with self.subTest(book=book):
                read = run([cli, "table", os.path.join(excel, book)])
                self.assertEqual(read.returncode, 0, read.stderr)
                self.assertIn("Время", read.stdout)
        self.assertTrue(os.access(os.path.join(self.bin, "kaldren"), os.X_OK))

    def test_desktop_entry_validates_and_opens_a_file_with_an_installed_command(self):
        checked = run([VALIDATE, self.entry_path])
        self.assertEqual(checked.returncode, 0, checked.stdout + checked.stderr)
        self.assertEqual(checked.stdout + checked.stderr, "", "warnings or hints")
        entry = desktop_entry(self.entry_path)
        self.assertEqual(entry["Type"], "Application")
        exec_line = shlex.split(entry["Exec"])
        self.assertIn("%f", exec_line)
        self.assertTrue(os.access(os.path.join(self.bin, exec_line[0]), os.X_OK), exec_line[0])
        self.assertEqual(entry["TryExec"], exec_line[0])
        self.assertEqual(set(filter(None, entry["MimeType"].split(";"))), set(OUR_TYPES.values()))
        self.assertTrue(entry.get("Name[ru]") and entry.get("Comment[ru]"))

    def test_icon_comes_in_every_size_and_as_a_picture_that_scales(self):
        name = desktop_entry(self.entry_path)["Icon"]
        hicolor = os.path.join(self.share, "icons", "hicolor")
        for size in ICON_SIZES:
            with self.subTest(size=size):
                path = os.path.join(hicolor, f"{size}x{size}", "apps", name + ".png")
                self.assertEqual(png_size(path), (size, size), path)
        svg = ET.parse(os.path.join(hicolor, "scalable", "apps", name + ".svg")).getroot()
        self.assertEqual(svg.tag, "{http://www.w3.org/2000/svg}svg")

    def test_file_types_build_into_a_mime_database_that_maps_both_extensions(self):
        package = os.path.join(self.share, "mime", "packages", "kaldren.xml")
        ET.parse(package)  # well-formed first, for a clear message
        mime = os.path.join(self.tmp.name, "mime")
        os.makedirs(os.path.join(mime, "packages"))
        with open(package, "rb") as src, open(os.path.join(mime, "packages", "kaldren.xml"),
                                              "wb") as dst:
            dst.write(src.read())
        built = run([UPDATE_MIME, "-V", mime])
        self.assertEqual(built.returncode, 0, built.stdout + built.stderr)
        # update-mime-database reports a package that breaks its rules but goes on.
        self.assertNotRegex(built.stdout + built.stderr, r"(?i)error|warning|invalid")
        with open(os.path.join(mime, "globs2"), encoding="utf-8") as f:
            globs = {}
            for line in f:
                if not line.startswith("#"):
                    _, mime_type, pattern = line.strip().split(":")[:3]
                    globs[pattern] = mime_type
        for pattern, mime_type in OUR_TYPES.items():
            self.assertEqual(globs.get(pattern), mime_type, pattern)
        with open(os.path.join(mime, "subclasses"), encoding="utf-8") as f:
            subclasses = f.read()
        for mime_type in OUR_TYPES.values():
            self.assertIn(mime_type + " text/plain", subclasses)

    def test_debian_package_carries_the_tree_and_depends_on_the_libraries_it_links(self):
        out = os.path.join(self.tmp.name, "package")
        made = run([CPACK, "-G", "DEB", "-B", out, "--config",
                    os.path.join(BUILD, "CPackConfig.cmake")])
        self.assertEqual(made.returncode, 0, made.stdout + made.stderr)
        debs = glob.glob(os.path.join(out, "kaldren_*.deb"))
        self.assertEqual(len(debs), 1, made.stdout)
        fields = run(["dpkg-deb", "--field", debs[0], "Package", "Depends", "Recommends"])
        self.assertEqual(fields.returncode, 0, fields.stderr)
        control = dict(line.split(": ", 1) for line in fields.stdout.splitlines())
        self.assertEqual(control["Package"], "kaldren")
        # From dpkg-shlibdeps: without it the package would install without its libraries.
        depends = {d.strip().split(" ")[0]
                   for d in re.split(r"[,|]", control.get("Depends", ""))}
        for library in ("libc6", "libqt5widgets5", "libqt5printsupport5", "libqwt-qt5-6",
                        "libzip4", "libgsf-1-114", "libpugixml1v5"):
            self.assertIn(library, depends)
        self.assertIn("shared-mime-info", control.get("Recommends", ""))
        listing = run(["dpkg-deb", "--contents", debs[0]])
        self.assertEqual(listing.returncode, 0, listing.stderr)
        paths = {line.split(None, 5)[5] for line in listing.stdout.splitlines()}
        self.assertTrue(all(p.startswith("./usr/") for p in paths), sorted(paths))
        for path in ("./usr/bin/kaldren", "./usr/lib/kaldren/kaldren",
                     "./usr/lib/kaldren/libkaldren_workbooks.so",
                     "./usr/lib/kaldren/Languages/Rus.ln",
                     "./usr/lib/kaldren/create_settings_key.sh",
                     "./usr/share/applications/kaldren.desktop",
                     "./usr/share/mime/packages/kaldren.xml",
                     "./usr/share/icons/hicolor/scalable/apps/kaldren.svg",
                     "./usr/bin/kaldren-cli -> ../lib/kaldren/kaldren-cli"):
            self.assertIn(path, paths)

    def test_program_started_from_its_desktop_entry_opens_the_file_and_its_language(self):
        home = os.path.join(self.tmp.name, "home")
        config = os.path.join(home, "config")
        os.makedirs(home)
        sample = os.path.join(home, "engine test.ksdb")  # a space, as file managers pass them
        with open(os.path.join(SOURCE, "examples", "engine_test.ksdb"), "rb") as src, \
                open(sample, "wb") as dst:
            dst.write(src.read())
        key = os.path.join(config, "SoftWare", "Kaldren System.reg")
        env = dict(os.environ, HOME=home, XDG_CONFIG_HOME=config, QT_QPA_PLATFORM="offscreen",
                   KALDREN_SPLASH_MS="0", PATH=self.bin + os.pathsep + os.environ["PATH"])
        entry = desktop_entry(self.entry_path)
        command = [sample if a == "%f" else a for a in shlex.split(entry["Exec"])]

        # A new user: the launcher creates the key the program reads.
        opened = self.start(command, env, "new-user", [sample, key])
        self.assertTrue(os.path.isfile(key))
        with open(key, "rb") as f:
            created = f.read()
        self.assertIn(b'"Languages"="Eng"\r\n', created)
        for path, ok in opened.items():
            self.assertTrue(ok, "the installed program could not open " + path)

        # The key with Russian chosen: the language file is read from the program folder.
        with open(key, "wb") as f:
            f.write(created.replace(b'"Eng"', b'"Rus"'))
        rus = os.path.join(self.progdir, "Languages", "Rus.ln")
        opened = self.start(command, env, "russian", [sample, key, rus])
        for path, ok in opened.items():
            self.assertTrue(ok, "the installed program could not open " + path)
        with open(key, "rb") as f:
            self.assertIn(b'"Languages"="Rus"', f.read(), "an existing key is left as it is")

    def start(self, command, env, name, wanted):
        """Runs command under strace until it has tried to open every file of wanted;
        returns, per file, whether it opened. The program must still be running then."""
        # One log per thread (-ff): no call of the program's main thread is split by
        # another's, and its log is named after the pid it keeps through the exec.
        logs = os.path.join(self.tmp.name, f"strace-{name}")
        errors = os.path.join(self.tmp.name, f"stderr-{name}.txt")
        program = os.path.join(self.progdir, "kaldren")
        execed = re.compile(r'^execve\("' + re.escape(program) + r'", .*= 0$', re.M)
        with open(errors, "wb") as err:
            traced = subprocess.Popen(
                [STRACE, "-ff", "-qq", "-s", "4096", "-e", "trace=openat,execve", "-o", logs,
                 "--"] + command, env=env, cwd=self.tmp.name, stdout=subprocess.DEVNULL,
                stderr=err, start_new_session=True)
        pid, tried, deadline = None, {}, time.monotonic() + 60
        try:
            while time.monotonic() < deadline and traced.poll() is None:
                time.sleep(0.2)
                for log in glob.glob(logs + ".*"):
                    with open(log, encoding="utf-8", errors="replace") as f:
                        text = f.read()
                    if not execed.search(text):
                        continue
                    pid = int(log.rsplit(".", 1)[1])
                    for path in wanted:
                        m = re.search(r'^openat\([^,]*, "' + re.escape(path) + r'", .*= (-?\d+)',
                                      text, re.M)
                        if m:
                            tried[path] = int(m.group(1)) >= 0
                if pid is not None and len(tried) == len(wanted):
                    break
            self.assertIsNotNone(pid, "the Exec line did not run " + program)
            self.assertEqual(set(tried), set(wanted), "not all files were tried in 60 s")
            # Still running: it reached its window rather than failing on start.
            time.sleep(0.5)
            if traced.poll() is not None:
                with open(errors, encoding="utf-8", errors="replace") as f:
                    self.fail("the program ended on start:\n" + f.read())
        finally:
            # The program ends on SIGTERM; whatever is left of the group (strace, a
            # launcher that never reached the program) is killed with it.
            if pid is not None and traced.poll() is None:
                try:
                    os.kill(pid, signal.SIGTERM)
                    traced.wait(timeout=20)
                except (ProcessLookupError, subprocess.TimeoutExpired):
                    pass
            if traced.poll() is None:
                os.killpg(traced.pid, signal.SIGKILL)
                traced.wait()
        return tried

if __name__ == "__main__":
    unittest.main(argv=sys.argv[:1], verbosity=2)
