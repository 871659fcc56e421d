#!/usr/bin/python3
"""A package build with its tests gets nothing but debian/control's Build-Depends (and what
they, the essential packages and build-essential pull in); the test command installs
scripts/debian-packages instead. This check holds the two together:

- every package of scripts/debian-packages is brought by the Build-Depends, unless its line
  says that only scripts/test's own runs need it ("# scripts/test: ...": the X server, AT-SPI
  and CUPS suites that debian/rules leaves out, the sanitizer build, the package check);
- every Build-Depends entry is installed by scripts/debian-packages, so the test command can
  build the package;
- every tool and Qt platform plugin that a test run from debian/rules uses comes from a package
  the Build-Depends bring. The tests are the ones ctest lists with the arguments debian/rules
  gives dh_auto_test; their tools are read from their commands, their CMake scripts and their
  sources (QProcess starts, findExecutable, find_program, QT_QPA_PLATFORM and -platform).

Usage: check_build_depends.py --source-dir DIR --build-dir DIR --ctest CTEST --qt-plugins DIR
       [--control FILE] [--packages FILE] [--rules FILE]
Prints each fault and exits 1 when there is one."""

import argparse
import glob
import json
import os
import re
import shlex
import shutil
import subprocess
import sys

TEST_ONLY_MARK = re.compile(r"#\s*scripts/test:")
# The package build's own search path: a tool only found elsewhere (/usr/local, a user's own
# Python) is not what a build chroot has.
SYSTEM_PATH = "/usr/sbin:/usr/bin:/sbin:/bin"


def build_depends(control):
    """The package names of the source paragraph's Build-Depends*, each entry a list of its
    alternatives."""
    with open(control, encoding="utf-8") as f:
        source = f.read().split("\n\n", 1)[0]
    fields, name = {}, None
    for line in source.splitlines():
        if line.startswith("#"):
            continue
        if line[:1] in (" ", "\t") and name:
            fields[name] += " " + line.strip()
        elif ":" in line:
            name, value = line.split(":", 1)
            name = name.strip().lower()
            fields[name] = value.strip()
    entries = []
    for field in ("build-depends", "build-depends-arch", "build-depends-indep"):
        for entry in fields.get(field, "").split(","):
            alternatives = []
            for alternative in entry.split("|"):
                words = alternative.split()
                if words:
                    alternatives.append(words[0].split(":")[0])
            if alternatives:
                entries.append(alternatives)
    return entries


def listed_packages(packages_file):
    """(name, only for scripts/test) for each package line of scripts/debian-packages."""
    result = []
    with open(packages_file, encoding="utf-8") as f:
        for line in f:
            name = line.split("#", 1)[0].strip()
            if name:
                result.append((name, bool(TEST_ONLY_MARK.search(line))))
    return result


class Installed:
    """The installed packages as dpkg knows them: dependencies and what each provides."""

    def __init__(self):
        out = subprocess.run(
            ["dpkg-query", "-W", "-f",
             "${db:Status-Abbrev}\t${Package}\t${Essential}\t${Priority}\t${Pre-Depends}\t"
             "${Depends}\t${Provides}\n"], check=True, capture_output=True, text=True).stdout
        self.depends, self.required, self.providers = {}, set(), {}
        for line in out.splitlines():
            status, name, essential, priority, pre, depends, provides = line.split("\t")
            if not status.startswith("ii"):
                continue
            entries = [e for e in (pre + "," + depends).split(",") if e.strip()]
            self.depends.setdefault(name, []).extend(
                [a.split()[0].split(":")[0] for a in e.split("|") if a.split()] for e in entries)
            # What debootstrap puts into every chroot, the buildd variant too.
            if essential == "yes" or priority == "required":
                self.required.add(name)
            self.providers.setdefault(name, set()).add(name)
            for provided in provides.split(","):
                if provided.split():
                    self.providers.setdefault(provided.split()[0], set()).add(name)

    def resolve(self, alternatives):
        """The installed package that satisfies the first satisfiable alternative, as apt would
        choose it, or None."""
        for alternative in alternatives:
            if self.providers.get(alternative):
                return sorted(self.providers[alternative])[0]
        return None

    def closure(self, names):
        """The names with everything they depend on, recursively."""
        seen, todo = set(), list(names)
        while todo:
            name = todo.pop()
            if name in seen:
                continue
            seen.add(name)
            for alternatives in self.depends.get(name, []):
                package = self.resolve(alternatives)
                if package:
                    todo.append(package)
        return seen


def owning_package(path):
    """The package that holds the file (its /usr-merged twin too), or None."""
    candidates = [path, os.path.realpath(path)]
    for candidate in list(candidates):
        for merged in ("/bin/", "/sbin/", "/lib/"):
            if candidate.startswith("/usr" + merged):
                candidates.append(candidate[len("/usr"):])
    for candidate in candidates:
        found = subprocess.run(["dpkg-query", "-S", candidate], capture_output=True, text=True)
        for line in found.stdout.splitlines():
            # "diversion by dash from: /bin/sh" names no owner.
            if not line.startswith("diversion by "):
                return line.split(":", 1)[0].split(",")[0].strip()
    return None


def rules_test_arguments(rules):
    """The ctest arguments debian/rules hands dh_auto_test ("ARGS+=...")."""
    with open(rules, encoding="utf-8") as f:
        text = f.read()
    match = re.search(r"dh_auto_test\b.*?\"ARGS\+=(.*?)\"", text)
    return shlex.split(match.group(1)) if match else []


SOURCE_PATTERNS = [
    re.compile(r'findExecutable\(\s*(?:QStringLiteral\()?"([^"]+)"'),
    re.compile(r'\.start\(\s*(?:QStringLiteral\()?"([^"]+)"'),
    re.compile(r'QProcess::execute\(\s*(?:QStringLiteral\()?"([^"]+)"'),
]
PLATFORM_PATTERNS = [
    re.compile(r"QT_QPA_PLATFORM=([A-Za-z0-9_-]+)"),
    re.compile(r'"-platform"\s*,\s*"([A-Za-z0-9_-]+)'),
]
CMAKE_PATTERNS = [
    re.compile(r"\bCOMMAND\s+\"?([A-Za-z][A-Za-z0-9_.+-]*)"),
    re.compile(r"find_program\(\s*\w+\s+(?:NAMES\s+)?([A-Za-z][A-Za-z0-9_.+-]*)"),
]


def sources_of(program, source_dir, seen=None):
    """The test program's source file and the tests/ files it includes, with the .cpp beside
    each included header."""
    seen = set() if seen is None else seen
    found = glob.glob(os.path.join(source_dir, "tests", "**", program + ".cpp"), recursive=True)
    todo = list(found)
    while todo:
        path = todo.pop()
        if path in seen or not os.path.isfile(path):
            continue
        seen.add(path)
        with open(path, encoding="utf-8", errors="replace") as f:
            for include in re.findall(r'#include\s+"(tests/[^"]+)"', f.read()):
                header = os.path.join(source_dir, include)
                todo += [header, os.path.splitext(header)[0] + ".cpp"]
    return seen


def main():
    parser = argparse.ArgumentParser()
    for option in ("--source-dir", "--build-dir", "--ctest", "--qt-plugins"):
        parser.add_argument(option, required=True)
    parser.add_argument("--control")
    parser.add_argument("--packages")
    parser.add_argument("--rules")
    args = parser.parse_args()
    source_dir = os.path.realpath(args.source_dir)
    build_dir = os.path.realpath(args.build_dir)
    control = args.control or os.path.join(source_dir, "debian", "control")
    packages_file = args.packages or os.path.join(source_dir, "scripts", "debian-packages")
    rules = args.rules or os.path.join(source_dir, "debian", "rules")

    faults = []
    installed = Installed()
    entries = build_depends(control)
    if not entries:
        faults.append(f"{control} names no Build-Depends")
    # What a clean build chroot holds: the essential and required packages, build-essential
    # and the Build-Depends, each with what it depends on.
    base = installed.required | {"build-essential"}
    brought = installed.closure(base | {p for e in entries for p in [installed.resolve(e)] if p})
    listed = listed_packages(packages_file)

    for name, test_only in listed:
        if not test_only and name not in brought:
            faults.append(f"scripts/debian-packages installs {name} for the tests, but "
                          f"debian/control's Build-Depends do not bring it (add it there, with "
                          f"<!nocheck> if only the tests need it, or mark its line "
                          f"'# scripts/test: why' if no test of debian/rules uses it)")
    installs = installed.closure(base | {name for name, _ in listed})
    for alternatives in entries:
        package = installed.resolve(alternatives)
        if package is None or package not in installs:
            faults.append(f"debian/control's Build-Depends name {' | '.join(alternatives)}, "
                          f"which scripts/debian-packages does not install")

    listing = subprocess.run([args.ctest, "--show-only=json-v1"] + rules_test_arguments(rules),
                             cwd=build_dir, check=True, capture_output=True, text=True).stdout
    tests = json.loads(listing)["tests"]
    if not tests:
        faults.append("ctest lists no test for debian/rules' arguments")

    # Where each tool or plugin file is used: {path: {test names}}.
    uses = {}

    def use(path, test):
        uses.setdefault(path, set()).add(test)

    def use_tool(name, test):
        path = name if name.startswith("/") else shutil.which(name, path=SYSTEM_PATH)
        if path is None:
            faults.append(f"{test} runs {name}, which is not installed here")
        else:
            use(path, test)

    def ours(path):
        return path.startswith((build_dir + "/", source_dir + "/"))

    for test in tests:
        name = test["name"]
        command = test.get("command", [])
        scanned = set()
        for i, word in enumerate(command):
            value = word.split("=", 1)[1] if re.match(r"-D\w+=", word) else word
            if value.startswith("/") and os.path.isfile(value) and not ours(value):
                use(value, name)
            if i > 0 and command[i - 1] == "-P":
                scanned.add(value)
        if command and ours(command[0]):
            scanned |= sources_of(os.path.basename(command[0]), source_dir)
        environment = [v for p in test.get("properties", []) if p["name"] == "ENVIRONMENT"
                       for v in p["value"]]
        text = "\n".join(environment)
        for path in scanned:
            with open(path, encoding="utf-8", errors="replace") as f:
                content = f.read()
            patterns = CMAKE_PATTERNS if path.endswith(".cmake") else SOURCE_PATTERNS
            for pattern in patterns:
                for tool in pattern.findall(content):
                    use_tool(tool, name)
            text += "\n" + content
        for pattern in PLATFORM_PATTERNS:
            for platform in set(pattern.findall(text)):
                # A plugin the test names on purpose as missing has no file; the others are
                # there, installed by scripts/install-packages.
                for plugin in glob.glob(os.path.join(args.qt_plugins, "platforms",
                                                     f"libq{platform}.so")) + glob.glob(
                        os.path.join(args.qt_plugins, "platforms", f"libq{platform}-*.so")):
                    use(plugin, name)

    for path, users in sorted(uses.items()):
        package = owning_package(path)
        if package is None:
            faults.append(f"{path} (used by {', '.join(sorted(users))}) is in no Debian package")
        elif package not in brought:
            faults.append(f"{', '.join(sorted(users))} use {path} from {package}, which "
                          f"debian/control's Build-Depends do not bring")

    for fault in faults:
        print(fault)
    print(f"{len(tests)} tests of debian/rules, {len(uses)} tools and plugins, {len(listed)} "
          f"listed packages, {len(entries)} Build-Depends: {len(faults)} faults")
    return 1 if faults else 0


if __name__ == "__main__":
    sys.exit(main())
