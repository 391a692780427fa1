"""Reference figures for the learner tests, from scikit-learn, SciPy and numpy."""
import os
import sys

# Small data: one thread, so that a loaded machine does not stall the OpenMP pool.
os.environ.setdefault("OMP_NUM_THREADS", "1")

import numpy as np


def copper_creek(assay_path, collar_path):
    """The intervals with all four grades: features Mo, Ag, Au; label Cu >= 0.3; holes at
    even positions of the collar file train, the rest test."""
    def rows(path):
        with open(path, encoding="utf-8-sig") as f:
            lines = [l.rstrip("\r\n").split(",") for l in f]
        return lines[0], lines[1:]
    _, collars = rows(collar_path)
    position = {r[0]: i for i, r in enumerate(collars)}
    header, assays = rows(assay_path)
    cols = [header.index(c) for c in ("Cu_pct", "Mo_pct", "Ag_ppm", "Au_ppm")]
    train_x, train_y, test_x, test_y = [], [], [], []
    for r in assays:
        cells = [r[c] for c in cols]
        if any(c == "" for c in cells) or r[0] not in position:
            continue
        v = [float(c) for c in cells]
        x, y = v[1:], 1 if v[0] >= 0.3 else 0
        if position[r[0]] % 2 == 0:
            train_x.append(x); train_y.append(y)
        else:
            test_x.append(x); test_y.append(y)
    return np.array(train_x), np.array(train_y), np.array(test_x), np.array(test_y)


def tree_splits(tree, leaves):
    """Every branch as (the side without the first leaf, its length)."""
    anchor = sorted(leaves)[0]
    out = {}
    for clade in tree.find_clades():
        if clade == tree.root:
            continue
        side = frozenset(t.name for t in clade.get_terminals())
        if anchor in side:
            side = frozenset(leaves) - side
        out[side] = out.get(side, 0.0) + (clade.branch_length or 0.0)
    return out


def compare_splits(theirs, ours, names, tolerance):
    a, b = tree_splits(theirs, names), tree_splits(ours, names)
    a = {k: v for k, v in a.items() if len(k) > 0}
    b = {k: v for k, v in b.items() if len(k) > 0}
    if set(a) != set(b):
        return "splits differ"
    for k in a:
        if abs(a[k] - b[k]) > tolerance * max(1.0, abs(a[k])):
            return "length differs %r %r" % (a[k], b[k])
    return "same"


def compare_trees(reference_path, newick_path, tolerance):
    """Two Newick files: 'same' when they have the same splits and lengths."""
    import io
    from Bio import Phylo
    trees = []
    for path in (reference_path, newick_path):
        with open(path) as f:
            trees.append(Phylo.read(io.StringIO(f.read()), "newick"))
    names = [t.name for t in trees[0].get_terminals()]
    return compare_splits(trees[0], trees[1], names, tolerance)


def compare_upgma(matrix_path, newick_path):
    """SciPy's average linkage on the matrix against our rooted Newick text: 'same' when
    every merge forms the same cluster at twice our height (six digits)."""
    import io
    from Bio import Phylo
    from scipy.cluster.hierarchy import linkage
    from scipy.spatial.distance import squareform
    with open(matrix_path) as f:
        rows = [l.split() for l in f if l.strip()]
    names = [r[0] for r in rows]
    values = np.array([[float(v) for v in r[1:]] for r in rows])
    merges = linkage(squareform(values, checks=False), "average")
    members = {i: frozenset([names[i]]) for i in range(len(names))}
    theirs = {}
    for k, (a, b, height, _) in enumerate(merges):
        members[len(names) + k] = members[int(a)] | members[int(b)]
        theirs[members[len(names) + k]] = height / 2
    with open(newick_path) as f:
        tree = Phylo.read(io.StringIO(f.read()), "newick")
    ours = {}
    for clade in tree.get_nonterminals():
        tips = clade.get_terminals()
        ours[frozenset(t.name for t in tips)] = tree.distance(clade, tips[0])
    if set(ours) != set(theirs):
        return "clusters differ"
    for k in ours:
        if abs(ours[k] - theirs[k]) > 1e-5 * max(1.0, theirs[k]):
            return "height differs %r %r" % (ours[k], theirs[k])
    return "same"


def compare_nj(matrix_path, newick_path):
    """Biopython's neighbour joining on the matrix against our Newick text: 'same' when
    both have the same splits with lengths equal to six digits."""
    import io
    from Bio import Phylo
    from Bio.Phylo.TreeConstruction import DistanceMatrix, DistanceTreeConstructor
    with open(matrix_path) as f:
        rows = [l.split() for l in f if l.strip()]
    names = [r[0] for r in rows]
    values = [[float(v) for v in r[1:]] for r in rows]
    lower = [values[i][:i + 1] for i in range(len(names))]
    theirs = DistanceTreeConstructor().nj(DistanceMatrix(names, lower))
    with open(newick_path) as f:
        ours = Phylo.read(io.StringIO(f.read()), "newick")
    return compare_splits(theirs, ours, names, 1e-5)


def main():
    task = sys.argv[1]
    if task == "adaboost":
        from sklearn.ensemble import AdaBoostClassifier
        from sklearn.tree import DecisionTreeClassifier
        tx, ty, vx, vy = copper_creek(sys.argv[2], sys.argv[3])
        model = AdaBoostClassifier(DecisionTreeClassifier(max_depth=1), n_estimators=int(sys.argv[4]),
                                   algorithm="SAMME").fit(tx, ty)
        print(len(tx), int(ty.sum()), len(vx), repr(model.score(vx, vy)))
    elif task == "histgbdt":
        from sklearn.ensemble import HistGradientBoostingClassifier
        tx, ty, vx, vy = copper_creek(sys.argv[2], sys.argv[3])
        model = HistGradientBoostingClassifier(max_iter=100, max_leaf_nodes=31, min_samples_leaf=50,
                                               learning_rate=0.1, max_bins=255, early_stopping=False,
                                               random_state=0).fit(tx, ty)
        print(repr(model.score(vx, vy)))
    elif task == "tree":
        from sklearn.tree import DecisionTreeClassifier
        tx, ty, vx, vy = copper_creek(sys.argv[2], sys.argv[3])
        model = DecisionTreeClassifier(min_samples_leaf=101, random_state=0).fit(tx, ty)
        print(repr(model.score(vx, vy)), repr(max(vy.mean(), 1 - vy.mean())))
    elif task == "pca":
        data = np.loadtxt(sys.argv[2], delimiter=",", ndmin=2)
        centred = data - data.mean(axis=0)
        cov = centred.T @ centred / (len(data) - 1)
        values, vectors = np.linalg.eigh(cov)
        order = np.argsort(values)[::-1]
        values, vectors = values[order], vectors[:, order]
        for c in range(vectors.shape[1]):
            col = vectors[:, c]
            deciding = col.max() if abs(col.max()) >= abs(col.min()) else col.min()
            if deciding < 0:
                vectors[:, c] = -col
        print(repr(values.sum()))
        print(" ".join(repr(v) for v in values / values.sum()))
        for c in range(vectors.shape[1]):
            print(" ".join(repr(v) for v in vectors[:, c]))
    elif task == "mahalanobis":
        data = np.loadtxt(sys.argv[2], delimiter=",", ndmin=2)
        centred = data - data.mean(axis=0)
        cov = centred.T @ centred / (len(data) - 1)
        values, vectors = np.linalg.eigh(cov)
        lam = values / values.sum()
        scores = centred @ vectors
        print(" ".join(repr(v) for v in np.sqrt((scores ** 2 * lam).sum(axis=1) / lam.sum())))
    elif task == "hungarian":
        from scipy.optimize import linear_sum_assignment
        with open(sys.argv[2]) as f:
            lines = f.read().split("\n")
        out, i = [], 0
        while i < len(lines) and lines[i].strip():
            r, c = map(int, lines[i].split())
            m = np.array([[float(v) for v in lines[i + 1 + k].split()] for k in range(r)])
            rows, cols = linear_sum_assignment(m)
            out.append(repr(m[rows, cols].sum()))
            i += 1 + r
        print(" ".join(out))
    elif task == "dbscan":
        from sklearn.cluster import DBSCAN
        data = np.loadtxt(sys.argv[2], delimiter=",", ndmin=2)
        labels = DBSCAN(eps=float(sys.argv[3]), min_samples=1).fit(data).labels_
        print(" ".join(str(v) for v in labels))
    elif task == "polyfit":
        data = np.loadtxt(sys.argv[2], delimiter=",", ndmin=2)
        print(" ".join(repr(v) for v in np.polyfit(data[:, 0], data[:, 1], int(sys.argv[3]))[::-1]))
    elif task == "treecompare":
        print(compare_trees(sys.argv[2], sys.argv[3], float(sys.argv[4])))
    elif task == "upgmacompare":
        print(compare_upgma(sys.argv[2], sys.argv[3]))
    elif task == "njcompare":
        print(compare_nj(sys.argv[2], sys.argv[3]))
    else:
        sys.exit("unknown task " + task)


if __name__ == "__main__":
    main()
