// A path's names in the layers of the overlay it lies on, and the other way
// round, as mount tables in the kernel's own notation give them.
#include "filesystem/MountTable.h"

#include <QTest>

#include <sys/sysmacros.h>

namespace {

// The lines around the overlays are the ones every table has.
const QByteArray kRoot = "1 0 8:1 / / rw,relatime shared:1 - ext4 /dev/sda1 rw\n"
                         "22 1 0:21 / /proc rw,nosuid - proc proc rw\n";

// Builds one mountinfo line. The fields before the lone dash belong to the mount, those after it
// to the file system, and the layers are among the latter. A root other than "/" makes the line a
// bind mount of that folder of the overlay.
QByteArray overlayLine(const QByteArray &mountPoint, const QByteArray &options,
                       const QByteArray &root = "/") {
    return "72 1 0:42 " + root + " " + mountPoint + " rw,relatime shared:5 - overlay overlay rw," +
           options + ",workdir=/w\n";
}

// One overlay at /m, which most rows start from. The lower layer is written before the upper one,
// so an answer in the order of the options would be wrong.
const QByteArray kPlain = kRoot + overlayLine("/m", "lowerdir=/l,upperdir=/u");

} // namespace

// No test here mounts anything: each one parses a table written as text and asks it about paths
// that need not exist. layerPaths goes from a path in the overlay to its names in the layers,
// mergedPaths from a layer's path to its names in the overlays.
class MountTableTest : public QObject {
    Q_OBJECT

private slots:
    void layerPaths_data() {
        QTest::addColumn<QByteArray>("mountinfo");
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QList<QByteArray>>("layers");

        QTest::newRow("a file, upper layer first")
            << kPlain << QByteArray("/m/d/a.txt") << QList<QByteArray>{"/u/d/a.txt", "/l/d/a.txt"};
        QTest::newRow("the mount point itself")
            << kPlain << QByteArray("/m") << QList<QByteArray>{"/u", "/l"};
        // "/mx/a" begins with "/m" as text, but no slash follows, so it lies on the root file
        // system.
        QTest::newRow("a sibling that shares the prefix")
            << kPlain << QByteArray("/mx/a") << QList<QByteArray>{};
        QTest::newRow("a layer's own file") << kPlain << QByteArray("/l/a") << QList<QByteArray>{};
        // /m/t is the deeper mount point, so its tmpfs holds the path and the overlay's layers do
        // not.
        QTest::newRow("a mount inside the overlay")
            << kPlain + "80 72 0:50 / /m/t rw - tmpfs tmpfs rw\n"
            << QByteArray("/m/t/a") << QList<QByteArray>{};
        // Two mounts share the mount point, and the later line covers the earlier one.
        QTest::newRow("a mount over the overlay") << kPlain + "81 1 0:51 / /m rw - tmpfs tmpfs rw\n"
                                                  << QByteArray("/m/a") << QList<QByteArray>{};
        QTest::newRow("three lower layers, no upper")
            << kRoot + overlayLine("/m", "lowerdir=/l1:/l2:/l3") << QByteArray("/m/a")
            << QList<QByteArray>{"/l1/a", "/l2/a", "/l3/a"};
        // A data-only layer's files show only through a metacopy redirect.
        QTest::newRow("data-only layers after a double colon are left out")
            << kRoot + overlayLine("/m", "lowerdir=/l1:/l2::/d1::/d2,upperdir=/u")
            << QByteArray("/m/a") << QList<QByteArray>{"/u/a", "/l1/a", "/l2/a"};
        // Overlay's backslash escapes, each backslash written as \134 and a
        // comma as \054, a space as \040.
        QTest::newRow("a colon, a comma, a backslash and a space in layers")
            << kRoot + overlayLine("/m", "lowerdir=/lo\\040w\\134:1:/l\\134\\0542=x\\134\\134y,"
                                         "upperdir=/u\\134:p")
            << QByteArray("/m/a") << QList<QByteArray>{"/u:p/a", "/lo w:1/a", "/l,2=x\\y/a"};
        // Each lowerdir+= names exactly one layer, so the colon in "/l:2" is part of the name and
        // does not split it as it would in lowerdir=. The kernel's \040 is still undone, which
        // turns "/l\0401" into "/l 1".
        QTest::newRow("layers added one by one")
            << kRoot + overlayLine("/m", "upperdir=/u,lowerdir+=/l\\0401,lowerdir+=/l:2,"
                                         "datadir+=/d\\134")
            << QByteArray("/m/a") << QList<QByteArray>{"/u/a", "/l 1/a", "/l:2/a"};
        QTest::newRow("a space in the mount point")
            << kRoot + overlayLine("/my\\040m", "lowerdir=/l,upperdir=/u") << QByteArray("/my m/a")
            << QList<QByteArray>{"/u/a", "/l/a"};
        // The overlay's folder /d/e appears at /b. The path /b/a loses the mount point, gains the
        // root, and becomes /d/e/a below each layer.
        QTest::newRow("a bind mount of a folder of the overlay")
            << kPlain + overlayLine("/b", "lowerdir=/l,upperdir=/u", "/d/e") << QByteArray("/b/a")
            << QList<QByteArray>{"/u/d/e/a", "/l/d/e/a"};
        // The mount point "/" and the lower layer "/run/ro/" both end in a slash, yet the joined
        // names must have single slashes. The tmpfs at /run/rw does not hold /home/a and so
        // changes nothing.
        QTest::newRow("the root file system as an overlay")
            << QByteArray("1 0 0:30 / / rw - overlay overlay rw,lowerdir=/run/ro/,"
                          "upperdir=/run/rw/up,workdir=/run/rw/work\n"
                          "2 1 0:31 / /run/rw rw - tmpfs tmpfs rw\n")
            << QByteArray("/home/a") << QList<QByteArray>{"/run/rw/up/home/a", "/run/ro/home/a"};
        QTest::newRow("a relative lower folder is left out")
            << kRoot + overlayLine("/m", "lowerdir=rel:/l,upperdir=/u") << QByteArray("/m/a")
            << QList<QByteArray>{"/u/a", "/l/a"};
        // Unusable lines, the last of them without the lone dash, are passed over and do not keep
        // the overlay between them from being read.
        QTest::newRow("lines that are no mounts")
            << QByteArray("garbage\n\n1 2 3\n") + kPlain + "4 5 0:1 / /x rw shared:1\n"
            << QByteArray("/m/a") << QList<QByteArray>{"/u/a", "/l/a"};
    }

    // The lists are compared in order, so a row fixes the order of the layers too.
    void layerPaths() {
        QFETCH(QByteArray, mountinfo);
        QFETCH(QByteArray, path);
        QFETCH(QList<QByteArray>, layers);
        QCOMPARE(MountTable::parse(mountinfo).layerPaths(path), layers);
    }

    void mergedPaths_data() {
        QTest::addColumn<QByteArray>("mountinfo");
        QTest::addColumn<QByteArray>("path");
        QTest::addColumn<QList<QByteArray>>("merged");

        QTest::newRow("a lower file")
            << kPlain << QByteArray("/l/d/a") << QList<QByteArray>{"/m/d/a"};
        QTest::newRow("an upper file") << kPlain << QByteArray("/u/a") << QList<QByteArray>{"/m/a"};
        QTest::newRow("a layer itself") << kPlain << QByteArray("/u") << QList<QByteArray>{"/m"};
        // As with mount points, a layer matches only up to a whole path component: "/ux" is not
        // below "/u".
        QTest::newRow("a sibling of a layer")
            << kPlain << QByteArray("/ux/a") << QList<QByteArray>{};
        // /w is the overlay's workdir, which is no layer.
        QTest::newRow("a file of no layer") << kPlain << QByteArray("/w/a") << QList<QByteArray>{};
        // A folder may serve several overlays; each gives a name, in the order of the table.
        QTest::newRow("one layer of two overlays")
            << kPlain + overlayLine("/n", "lowerdir=/l:/k") << QByteArray("/l/a")
            << QList<QByteArray>{"/m/a", "/n/a"};
        // The file is /d/a within the layer. The mount at /m shows it as /m/d/a, and the one at
        // /b, whose root is /d, drops that part and shows /b/a.
        QTest::newRow("a bind mount shows only its folder")
            << kPlain + overlayLine("/b", "lowerdir=/l,upperdir=/u", "/d") << QByteArray("/l/d/a")
            << QList<QByteArray>{"/m/d/a", "/b/a"};
        // /e/a is not below the mount's root /d, so no path under /b leads to it.
        QTest::newRow("outside a bind mount's folder")
            << kRoot + overlayLine("/b", "lowerdir=/l,upperdir=/u", "/d") << QByteArray("/l/e/a")
            << QList<QByteArray>{};
        // The merged name would be /m/t/a, but that path now leads into the tmpfs, so it must not
        // be given.
        QTest::newRow("hidden by a mount inside the overlay")
            << kPlain + "80 72 0:50 / /m/t rw - tmpfs tmpfs rw\n"
            << QByteArray("/l/t/a") << QList<QByteArray>{};
        // Undoing \134 leaves a backslash before the first colon, which makes that colon part of
        // the name. The layers are therefore /a:b and /c, not three folders.
        QTest::newRow("an escaped layer")
            << kRoot + overlayLine("/m", "lowerdir=/a\\134:b:/c,upperdir=/u")
            << QByteArray("/a:b/x") << QList<QByteArray>{"/m/x"};
    }

    void mergedPaths() {
        QFETCH(QByteArray, mountinfo);
        QFETCH(QByteArray, path);
        QFETCH(QList<QByteArray>, merged);
        QCOMPARE(MountTable::parse(mountinfo).mergedPaths(path), merged);
    }

    // A layer named through a link may have been retargeted since it was
    // mounted, and a name that no longer resolves was renamed: neither is
    // mapped, and the overlay's layers count as not all found.
    void layersThatCannotBeFoundAreNotMapped() {
        MountTable table =
            MountTable::parse(kRoot + overlayLine("/m", "lowerdir=/link:/gone:/l,upperdir=/u") +
                              overlayLine("/n", "lowerdir=/l,upperdir=/v"));
        // The callback gives the path a layer's name leads to now: another path for /link, an
        // empty one for /gone, and the same path for a layer that still stands where it was named.
        table.resolveLayers([](const QByteArray &path) {
            return path == "/link" ? QByteArray("/real/l") : path == "/gone" ? QByteArray() : path;
        });
        QCOMPARE(table.layerPaths("/m/a"), (QList<QByteArray>{"/u/a", "/l/a"}));
        // Neither the link's name nor its present target may lead to the overlay; only the layers
        // that kept their path do.
        QCOMPARE(table.mergedPaths("/real/l/a"), QList<QByteArray>{});
        QCOMPARE(table.mergedPaths("/link/a"), QList<QByteArray>{});
        QCOMPARE(table.mergedPaths("/l/a"), (QList<QByteArray>{"/m/a", "/n/a"}));
        // layersFound speaks for one mount, while hasUnfoundLayers below is true as soon as one
        // overlay in the table lacks a layer.
        QVERIFY(!table.mountOf("/m/a")->layersFound());
        QVERIFY(table.mountOf("/n/a")->layersFound());
        QVERIFY(table.hasOverlays());
        QVERIFY(table.hasUnfoundLayers());
        QVERIFY(!MountTable::parse(kRoot).hasOverlays());
        QVERIFY(!MountTable::parse(kRoot + overlayLine("/n", "lowerdir=/l,upperdir=/v"))
                     .hasUnfoundLayers());
        // A relative upper folder is left out, but there is an upper layer.
        const MountTable relative =
            MountTable::parse(kRoot + overlayLine("/r", "lowerdir=l,upperdir=u"));
        // hasUpper comes from the option being there, not from a usable path. The relative names
        // count as unfound even though resolveLayers was not called.
        QVERIFY(relative.mountOf("/r/a")->hasUpper && relative.hasUnfoundLayers());
        QVERIFY(!MountTable::parse(kRoot + overlayLine("/o", "lowerdir=/l1:/l2"))
                     .mountOf("/o/a")
                     ->hasUpper);
    }

    // What the guard reads of an overlay's line beside its layers.
    void overlayOptions() {
        const MountTable table = MountTable::parse(
            kRoot + overlayLine("/m", "lowerdir=rel:/l1::/d,upperdir=/u,metacopy=on") +
            overlayLine("/n", "lowerdir=/l,upperdir=/v,userxattr,metacopy=off") +
            overlayLine("/p", "upperdir=/u,lowerdir+=/l,datadir+=/d"));
        const MountTable::Mount &m = *table.mountOf("/m/a");
        QCOMPARE(m.device, makedev(0, 42));
        // "rel" has no absolute path and is dropped, which clears allLayersNamed. The three layers
        // left are /u, /l1 and /d; the data-only one stays in this list although layerPaths leaves
        // it out.
        QVERIFY(!m.allLayersNamed);
        QVERIFY(m.dataLayers);
        // metacopy has three states: on, off, and empty when the line does not mention it.
        QCOMPARE(m.metacopy, std::optional(true));
        QCOMPARE(m.layers.size(), 3);
        QVERIFY(m.layers[0].kind == MountTable::Layer::Kind::Upper);
        QVERIFY(m.layers[1].kind == MountTable::Layer::Kind::Lower);
        QVERIFY(m.layers[2].kind == MountTable::Layer::Kind::DataOnly);
        QVERIFY(m.hasUpper);
        const MountTable::Mount &n = *table.mountOf("/n/a");
        QVERIFY(n.userXattr && n.allLayersNamed && !n.dataLayers);
        QCOMPARE(n.metacopy, std::optional(false));
        const MountTable::Mount &p = *table.mountOf("/p/a");
        // For an optional, the negation asks whether it is empty, so this row checks that the
        // option was absent, not that it was off.
        QVERIFY(p.dataLayers && !p.metacopy);
        QVERIFY(p.layers.last().kind == MountTable::Layer::Kind::DataOnly);
        // /x is on none of the overlays and falls to the root mount, whose line says 8:1.
        QCOMPARE(table.mountOf("/x")->device, makedev(8, 1));
    }

    // Which file systems cannot vouch for their device and inode numbers.
    void hidesIdentities_data() {
        QTest::addColumn<QByteArray>("type");
        QTest::addColumn<bool>("hides");

        for (const char *type : {"fuse", "fuseblk", "fuse.sshfs", "fuse.bindfs", "nfs", "nfs4",
                                 "cifs", "smb3", "9p", "ceph", "virtiofs"}) {
            QTest::newRow(type) << QByteArray(type) << true;
        }
        // "fusectl" and "nfsd" begin like types that do hide their identities, so comparing only
        // the first letters would fail here. A subtype after a dot, as in "fuse.sshfs", does
        // count.
        for (const char *type : {"ext4", "tmpfs", "overlay", "btrfs", "fusectl", "nfsd"}) {
            QTest::newRow(type) << QByteArray(type) << false;
        }
    }

    void hidesIdentities() {
        QFETCH(QByteArray, type);
        QFETCH(bool, hides);
        const MountTable table =
            MountTable::parse(kRoot + "50 1 0:44 / /v rw,relatime - " + type + " src rw\n");
        // The type must come out whole, subtype included, before the answer drawn from it means
        // anything.
        QCOMPARE(table.mountOf("/v/a")->type, type);
        QCOMPARE(table.mountOf("/v/a")->hidesIdentities(), hides);
    }
};

QTEST_APPLESS_MAIN(MountTableTest)
#include "MountTableTest.moc"
