"""Lighthouse on the served page as a phone sees it (its mobile emulation and
throttling), in Debian's Chromium, three times: prints the four scores (the
median performance, the lowest of the others) and every audit that falls
short, and fails below the page's floor.
    lighthouse.py SITE_FOLDER [LIGHTHOUSE_CLI]
LIGHTHOUSE_CLI is lighthouse/cli/index.js as npm installed it (by default
build/npm, where the test command puts it)."""
import json
import os
import shutil
import subprocess
import sys
import tempfile

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import serve  # noqa: E402

# The floor of each category, in per cent; SEO is printed only.
FLOOR = {"performance": 95, "accessibility": 100, "best-practices": 100}
# Performance varies from run to run with the machine's load, as
# Lighthouse's own advice says: it is the median of a few runs, and every
# other category must hold in each of them.
RUNS = 3
CATEGORIES = ("performance", "accessibility", "best-practices", "seo")
DEFAULT_CLI = os.path.join(os.path.dirname(os.path.abspath(__file__)), "..", "..", "build", "npm",
                           "node_modules", "lighthouse", "cli", "index.js")


def chrome_flags():
    flags = ["--headless=new", "--disable-gpu", "--disable-dev-shm-usage", "--no-first-run"]
    if os.geteuid() == 0:  # Chromium's sandbox refuses to run as root
        flags.append("--no-sandbox")
    return " ".join(flags)


def run(cli, url, out_dir):
    report = os.path.join(out_dir, "report.json")
    env = dict(os.environ, CHROME_PATH=os.environ.get("CHROME_PATH") or shutil.which("chromium") or "/usr/bin/chromium")
    env.setdefault("CI", "true")
    subprocess.run(["node", cli, url, "--quiet", "--output=json", "--output-path=" + report,
                    "--only-categories=" + ",".join(CATEGORIES), "--chrome-flags=" + chrome_flags()],
                   check=True, env=env, cwd=out_dir)
    with open(report, encoding="utf-8") as f:
        return json.load(f)


def shortfalls(report, category):
    """The audits of a category that count and did not pass, as lines."""
    lines = []
    for ref in report["categories"][category]["auditRefs"]:
        audit = report["audits"][ref["id"]]
        if audit.get("score") is None or audit["score"] >= 1 or audit.get("scoreDisplayMode") in (
                "notApplicable", "manual", "informative"):
            continue
        shown = audit.get("displayValue") or ""
        lines.append("    %s (%d): %s%s" % (ref["id"], round(audit["score"] * 100), audit["title"],
                                            " - " + shown if shown else ""))
    return lines


def main():
    site = os.path.abspath(sys.argv[1])
    cli = os.path.abspath(sys.argv[2] if len(sys.argv) > 2 else DEFAULT_CLI)
    if not os.path.isfile(cli):
        raise SystemExit("lighthouse.py: no Lighthouse at " + cli)
    out_dir = tempfile.mkdtemp(prefix="tintwright-lighthouse-")
    try:
        with serve.serving(site) as url:
            reports = [run(cli, url, out_dir) for _ in range(RUNS)]
    finally:
        shutil.rmtree(out_dir, ignore_errors=True)
    scores = lambda category: [round((r["categories"][category]["score"] or 0) * 100) for r in reports]  # noqa: E731
    # The run of the median performance is the one shown.
    report = sorted(reports, key=lambda r: r["categories"]["performance"]["score"] or 0)[RUNS // 2]
    failed = []
    for category in CATEGORIES:
        runs = scores(category)
        score = sorted(runs)[RUNS // 2] if category == "performance" else min(runs)
        floor = FLOOR.get(category)
        print("%-15s %3d%s   (runs: %s)" % (category, score, "  (at least %d)" % floor if floor else "",
                                           ", ".join(map(str, runs))))
        for line in shortfalls(report, category):
            print(line)
        if floor and score < floor:
            failed.append(category)
    metrics = report["audits"]
    print("metrics: " + ", ".join("%s %s" % (name, metrics[name].get("displayValue", "?")) for name in (
        "first-contentful-paint", "largest-contentful-paint", "total-blocking-time", "cumulative-layout-shift",
        "speed-index", "max-potential-fid") if name in metrics))
    if failed:
        print("Lighthouse: below the floor in " + ", ".join(failed), file=sys.stderr)
        sys.exit(1)


if __name__ == "__main__":
    main()
