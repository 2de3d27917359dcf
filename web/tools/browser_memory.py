"""The memory a browser takes, read from /proc: the summed proportional set
size (PSS) of every process under the one that started it, so that each page
shared between its processes counts once. For the page's benchmarks."""
import os


def descendants(root):
    """The processes under `root` (not itself), from /proc."""
    children = {}
    for entry in os.listdir("/proc"):
        if not entry.isdigit():
            continue
        try:
            with open("/proc/%s/stat" % entry, encoding="ascii", errors="replace") as f:
                parent = int(f.read().rsplit(")", 1)[1].split()[1])
        except (OSError, IndexError, ValueError):
            continue
        children.setdefault(parent, []).append(int(entry))
    found, todo = [], list(children.get(root, []))
    while todo:
        pid = todo.pop()
        found.append(pid)
        todo.extend(children.get(pid, []))
    return found


def pss(pids):
    """The sum of the processes' proportional set sizes, in bytes."""
    total = 0
    for pid in pids:
        try:
            with open("/proc/%d/smaps_rollup" % pid, encoding="ascii") as f:
                total += sum(int(line.split()[1]) * 1024 for line in f if line.startswith("Pss:"))
        except OSError:
            pass  # ended meanwhile
    return total


def browser_pss(root):
    """The summed PSS of every process under `root` (the driver that started the browser), in bytes."""
    return pss(descendants(root))
