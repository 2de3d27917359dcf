"""What the page's start weighs, file by file, gzipped (-9), for one site or several side by
side (a build before a change and after it, measured in one run): the files a first visit
fetches, as bench_page.py finds them, each site asked in Chromium in turn.
    start_weight.py SITE [SITE...]"""
import argparse
import os
import sys

sys.path.insert(0, os.path.dirname(os.path.abspath(__file__)))
import bench_page  # noqa: E402


def main():
    parser = argparse.ArgumentParser(description=__doc__.splitlines()[0])
    parser.add_argument("sites", nargs="+")
    args = parser.parse_args()
    sites = [os.path.abspath(site) for site in args.sites]
    starts = [bench_page.start_fetches(site)[0] for site in sites]
    names = list(dict.fromkeys(name for start in starts for name in start))
    sizes = [{name: bench_page.gzipped(os.path.join(site, name)) for name in start} for site, start in zip(sites, starts)]
    print("%-24s" % "fetched at the start" + "".join("  %14s" % ("site %d" % (i + 1)) for i in range(len(sites))))
    for name in names:
        print("%-24s" % name + "".join(
            "  %10.1f KiB" % (size[name] / 1024) if name in size else "  %14s" % "-" for size in sizes))
    print("%-24s" % "in all" + "".join("  %10.1f KiB" % (sum(size.values()) / 1024) for size in sizes))
    for i, site in enumerate(sites):
        print("site %d: %s" % (i + 1, site))


if __name__ == "__main__":
    main()
