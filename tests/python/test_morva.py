"""The morva package against real morva-find and morva-sim processes in the network lab
(tests/lab/python-tests.sh runs it in the lab's computer; LAB_ID names the lab, SIM the
simulator, WORK a folder; the simulators on h1-10 and h1-11 answer as A1 and B2)."""
import asyncio
import ipaddress
import os
import subprocess
import time

import pytest

import morva

LAB = os.environ["LAB_ID"]
SIM = os.environ["SIM"]
WORK = os.environ["WORK"]


def sim(host, *devices):
    """A simulator on a lab host, ended by the test."""
    command = ["ip", "netns", "exec", f"{LAB}-{host}", SIM, "--exit-after", "60"]
    for device in devices:
        command += ["--device", device]
    process = subprocess.Popen(command, stderr=subprocess.PIPE, text=True)
    while "listening on" not in (process.stderr.readline() or "listening on"):
        pass
    return process


def test_find_returns_typed_devices_sorted():
    result = morva.find(wait=0.5)
    assert [d.serial_number for d in result] == ["A1", "B2"]
    first = result.devices[0]
    assert first.ipv4_address == ipaddress.IPv4Address("10.77.1.10")
    assert first.source_port == 9959
    assert first.network == ipaddress.IPv4Network("10.77.1.0/24")
    assert first.reachable_network is True
    assert result.errors == ()


def test_targets_and_arguments_are_checked_before_the_program_runs():
    assert [d.serial_number for d in morva.find(targets="10.77.1.11", wait=0.5)] == ["B2"]
    with pytest.raises(ValueError, match="targets"):
        morva.find(targets="10.77.1.999")
    with pytest.raises(ValueError, match="wait"):
        morva.find(wait=-1)


def test_compare_gives_each_status_and_the_missing():
    plant = os.path.join(WORK, "plant.csv")
    with open(plant, "w") as f:
        f.write("serial_number,label\nA1,Presse\nZ9,Lager\n")
    result = morva.compare(plant, wait=0.5)
    assert {d.serial_number: (d.baseline, d.label) for d in result} == {
        "A1": ("same", "Presse"), "B2": ("new", "")}
    assert [(d.serial_number, d.label, d.baseline) for d in result.missing] == [("Z9", "Lager", "missing")]


def test_a_bad_baseline_names_file_and_line():
    bad = os.path.join(WORK, "twice.csv")
    with open(bad, "w") as f:
        f.write("serial_number\nA1\nA1\n")
    with pytest.raises(morva.BaselineError) as raised:
        morva.compare(bad)
    assert raised.value.file == bad
    assert raised.value.message == "line 3: serial number A1 is there twice"


def test_the_program_missing_says_where_it_looked(monkeypatch):
    monkeypatch.setenv("PATH", "/nonexistent")
    monkeypatch.setenv("MORVA_FIND", "/nonexistent/morva-find")
    monkeypatch.setattr("morva._program._INSTALLED", ["/nonexistent/installed/morva-find"])
    with pytest.raises(morva.MorvaNotFound) as raised:
        morva.find()
    assert raised.value.searched == ["/nonexistent/morva-find", "PATH", "/nonexistent/installed/morva-find"]


def test_a_watch_sees_a_device_come_move_and_go_and_break_ends_its_process():
    events = []
    late = sim("h1-12", "serial=C3")
    moved = None
    for event in morva.watch(1, targets=["10.77.1.12", "10.77.1.13"]):
        events.append((event.kind, event.device.serial_number if event.device else "",
                       str(event.device.ipv4_address) if event.device else ""))
        if event.kind == "appeared" and moved is None:
            late.terminate()
            late.wait()
            moved = sim("h1-13", "serial=C3")
        elif event.kind == "moved":
            moved.terminate()
            moved.wait()
        elif event.kind == "gone":
            break
    assert events == [("appeared", "C3", "10.77.1.12"), ("moved", "C3", "10.77.1.13"), ("gone", "C3", "10.77.1.13")]
    pids = subprocess.run(["pgrep", "-f", "--", "--watch 1 --json --target 10.77.1.12 --target 10.77.1.13"],
                          capture_output=True, text=True).stdout.split()
    assert pids == []


def test_the_asyncio_forms():
    async def both():
        result = await morva.find_async(wait=0.5)
        first = None
        async for event in morva.watch_async(1, targets="10.77.1.10"):
            first = event
            break
        return result, first
    result, first = asyncio.run(both())
    assert len(result) == 2
    assert (first.kind, first.device.serial_number) == ("appeared", "A1")


def test_an_older_or_newer_morva_find_is_named_never_misread(tmp_path):
    fake = tmp_path / "morva-find"
    fake.write_text('#!/bin/sh\necho \'{"schema_version":2,"devices":[],"not_listed":0,'
                    '"not_listed_at_least":false,"errors":0,"warnings":0,"messages":[]}\'\n')
    fake.chmod(0o755)
    with pytest.raises(morva.SchemaVersionError, match="version 2, this package reads version 1"):
        morva.find(program=str(fake))


def test_a_watch_whose_program_dies_raises_with_its_status():
    watch = morva.watch(1, targets="10.77.1.10", site="dying")
    assert next(watch).kind == "appeared"
    pid = subprocess.run(["pgrep", "-f", "--", "--watch 1 --json --target 10.77.1.10 --site dying"],
                         capture_output=True, text=True).stdout.split()
    assert len(pid) == 1
    os.kill(int(pid[0]), 9)
    with pytest.raises(morva.SearchError) as raised:
        next(watch)
    assert raised.value.status == -9


def test_a_device_carries_the_warnings_about_it(tmp_path):
    fake = tmp_path / "morva-find"
    fake.write_text(
        "#!/bin/sh\necho '{\"schema_version\":1,\"devices\":[{\"serial_number\":\"X2\","
        "\"ipv4_address\":\"10.77.60.10\"},{\"serial_number\":\"Y3\",\"ipv4_address\":\"10.77.1.3\"}],"
        "\"not_listed\":0,\"not_listed_at_least\":false,\"errors\":0,\"warnings\":2,\"messages\":["
        "{\"kind\":\"warning\",\"text\":\"WARNING: outside\",\"serial_number\":\"X2\","
        "\"ipv4_address\":\"10.77.60.10\"},{\"kind\":\"warning\",\"text\":\"WARNING: no route\"}]}'\n")
    fake.chmod(0o755)
    result = morva.find(program=str(fake))
    assert [d.warnings for d in result] == [("WARNING: outside",), ()]
    assert result.warnings == ("WARNING: outside", "WARNING: no route")
